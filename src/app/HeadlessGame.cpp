#include "app/HeadlessGame.h"

#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "engine/ui/UIInput.h"
#include "game/GameOperations.h"

#include <cmath>
#include <random>

namespace app {

namespace {

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

double Milliseconds(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

} // namespace

game::Content HeadlessGame::LoadContent(const AppOptions& options) {
    return game::LoadContent(options.contentDir.empty() ? ShippedContentDir() : options.contentDir);
}

HeadlessGame::HeadlessGame(const AppOptions& options, const game::Content& content,
                           std::ostream* traceOut)
    : seed_(options.seed ? *options.seed : FreshSeed()), platform_(scene_),
      trace_(scene_, traceOut) {
    game::RegisterGameOperations();
    scene_.random.InitState(seed_);
    // Before the game's own systems, so that pointer taps reach the controls first.
    scene_.System<engine::UIInput>();
    // Before the scene is built: the hub reads the saved level and keys when it wakes.
    scene_.System<engine::Prefs>().Attach(
        engine::Store::Open(engine::Store::FileIn(options.saveDir)));
    game::BuildScene(scene_, content);
}

ScriptRunner::End HeadlessGame::Play(const std::vector<ScriptCommand>& commands,
                                     std::optional<long long> frameCap) {
    return ScriptRunner(platform_, trace_, frameCap).Run(commands);
}

bool HeadlessGame::Finish(const char* reason) {
    // The game flushes after every write; this only catches what it left behind.
    const bool saved = scene_.System<engine::Prefs>().store().Flush();
    trace_.Record("end", {{"reason", reason},
                          {"frames", platform_.framesRun()},
                          {"seconds", Milliseconds(scene_.time.time())},
                          {"seed", seed_},
                          {"saved", saved}});
    trace_.Flush();
    return saved;
}

bool HeadlessGame::persistent() {
    return scene_.System<engine::Prefs>().store().IsPersistent();
}

} // namespace app
