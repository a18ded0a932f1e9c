/*
 * Binds one scene, its headless platform and its trace into a playable game, and leaves setting up
 * and finishing to the shared steps in app::run. The platform and the trace are built on the
 * scene, so the scene has to stay declared before them.
 */
#include "app/HeadlessGame.h"

#include "app/GameRun.h"
#include "app/WatchList.h"

#include "engine/render/Screen.h"

namespace app {

game::Content HeadlessGame::LoadContent(const AppOptions& options) {
    return game::LoadContent(ContentDirOf(options));
}

HeadlessGame::HeadlessGame(const AppOptions& options, const game::Content& content,
                           std::ostream* traceOut)
    : HeadlessGame(options, content, traceOut, Start{}) {}

HeadlessGame::HeadlessGame(const AppOptions& options, const game::Content& content,
                           std::ostream* traceOut, Start start)
    : seed_(run::Seed(options)), platform_(scene_), trace_(scene_, traceOut) {
    // Set before the game is built, so that the build already sees a replay's screen size.
    scene_.System<engine::Screen>().SetSize(start.screenWidth, start.screenHeight);
    // Before the game is built, so that what the build shows of watched objects is traced.
    WatchList(options.watch).Install(scene_);
    run::SetUpGame(scene_, options, content, seed_, std::move(start.store));
}

ScriptRunner::End HeadlessGame::Play(const std::vector<ScriptCommand>& commands,
                                     std::optional<long long> frameCap) {
    // Each call makes a new runner, but the scene and the frame count carry on from the previous
    // one.
    return ScriptRunner(platform_, trace_, frameCap).Run(commands);
}

bool HeadlessGame::Finish(const char* reason) {
    return run::Finish(scene_, trace_, reason, frames(), seed_);
}

bool HeadlessGame::persistent() {
    return run::Persistent(scene_);
}

} // namespace app
