/*
 * Holds the steps that runs share: load the script, choose the seed, build the game on a scene,
 * run frames, then finish and report. The functions keep no state of their own; what they share
 * lives in the scene, above all the progress store inside engine::Prefs. Finish, Persistent and
 * Summary reach for that store, so they belong after SetUpGame.
 */
#include "app/GameRun.h"

#include "app/Trace.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "game/GameOperations.h"
#include "game/content/SceneSetup.h"

#include <cmath>
#include <iomanip>
#include <random>

namespace app::run {

namespace {

std::uint64_t FreshSeed() {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves.
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

double Milliseconds(double seconds) {
    // Rounds to three decimals: 1.23456 becomes 1235 / 1000, which is 1.235.
    return std::round(seconds * 1000) / 1000;
}

} // namespace

std::optional<std::vector<ScriptCommand>> LoadScript(const AppOptions& options, std::ostream& err) {
    // No script is an empty list, not an empty optional, which callers take as failure.
    if (options.scriptFile.empty())
        return std::vector<ScriptCommand>();
    // Before the script is read: it may only name operations that the game's scene will answer.
    engine::Operations operations;
    game::RegisterGameOperations(operations);
    try {
        // The namespace is spelled out because the plain name would find this function itself.
        return app::LoadScript(options.scriptFile, [&operations](const std::string& name) {
            return operations.Knows(name);
        });
    } catch (const ScriptError& e) {
        err << "skyhop: " << e.what() << "\n";
        return std::nullopt;
    }
}

std::uint64_t Seed(const AppOptions& options) {
    return options.seed ? *options.seed : FreshSeed();
}

void SetUpGame(engine::Scene& scene, const AppOptions& options, const game::Content& content,
               std::uint64_t seed, std::unique_ptr<engine::Store> progress) {
    // A store passed in wins, and the save folder's file is then not opened here.
    if (!progress)
        progress = engine::Store::Open(engine::Store::FileIn(options.saveDir));
    game::SceneStart start(seed, std::move(progress));
    start.ads.mode = options.ads;
    game::SetUpScene(scene, content, std::move(start));
}

void PlayFor(engine::Platform& platform, double seconds) {
    if (platform.fixedStep() > 0) {
        // 10 seconds at 1/60 s are 600 frames. The comparison is with the platform's total, so
        // frames run earlier count towards it.
        const long long frames = engine::Platform::FramesFor(seconds, platform.fixedStep());
        while (!platform.quitRequested() && platform.framesRun() < frames)
            platform.RunFrame();
        return;
    }
    // With a varying step the last frame may end a little past the limit.
    while (!platform.quitRequested() && platform.scene().time.realTime() < seconds)
        platform.RunFrame();
}

bool Finish(engine::Scene& scene, Trace& trace, const char* reason, long long frames,
            std::uint64_t seed) {
    // The game flushes after every write; this only catches what it left behind.
    const bool saved = scene.System<engine::Prefs>().store().Flush();
    // Recorded after the store's flush so that the line can say whether it worked. The return
    // value speaks for the progress only, not for the trace.
    trace.Record("end", {{"reason", reason},
                         {"frames", frames},
                         {"seconds", Milliseconds(scene.time.time())},
                         {"seed", seed},
                         {"saved", saved}});
    trace.Flush();
    return saved;
}

bool Persistent(engine::Scene& scene) {
    return scene.System<engine::Prefs>().store().IsPersistent();
}

void Summary(std::ostream& out, engine::Scene& scene, long long frames, std::uint64_t seed,
             const std::filesystem::path& saveDir) {
    out << "skyhop: " << frames << " frames, " << std::fixed << std::setprecision(3)
        << scene.time.time() << " game seconds, seed " << seed << ", save folder "
        << saveDir.string() << (Persistent(scene) ? "" : " (not kept)") << "\n";
}

} // namespace app::run
