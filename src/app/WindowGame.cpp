/*
 * Opens the game in an SDL window and runs it there, either freely, for a number of seconds or
 * under a script. LoadSounds and PlatformOptions come first and need no window; their result is
 * moved into the constructor, which opens the window, hooks up the trace and builds the scene.
 * Playing then advances the one scene_ that platform and trace share, and Finish closes the run.
 */
#include "app/WindowGame.h"

#include "app/GameRun.h"
#include "app/WatchList.h"

#include "engine/platform/HeadlessPlatform.h"
#include "game/content/JsonReader.h"
#include "game/widgets/PauseMenu.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace app {

namespace {

// A screenshot counts even without a script: both need exact frames and have no player at the
// window.
bool Scripted(const AppOptions& options) {
    return !options.scriptFile.empty() || !options.screenshotFile.empty();
}

} // namespace

engine::SoundBank WindowGame::LoadSounds(const std::filesystem::path& file, std::ostream& err) {
    std::error_code error;
    // With an error_code, exists() does not throw: a path that cannot be examined counts as
    // missing and plays silent.
    if (!std::filesystem::exists(file, error)) {
        err << "skyhop: no sound bank at " << file.string() << "; the clips play silent\n";
        return {};
    }
    const std::string name = file.filename().string();
    return engine::SoundBank::Parse(game::ReadContentFile(file, name), name);
}

engine::SdlPlatformOptions WindowGame::PlatformOptions(const AppOptions& options,
                                                       const WindowAssets& assets,
                                                       engine::SoundBank sounds) {
    engine::SdlPlatformOptions platform;
    platform.title = "Skyhop";
    platform.width = options.windowWidth;
    platform.height = options.windowHeight;
    platform.fullscreen = options.fullscreen;
    platform.sound = !options.mute;
    // The libraries' own lines when video or sound cannot start, for whoever looks into why.
    const char* noise = std::getenv("SKYHOP_LIBRARY_NOISE");
    // Only the exact value "1" turns it on. The null test comes first because a string_view cannot
    // be made from a null pointer.
    platform.libraryNoise = noise && std::string_view(noise) == "1";
    platform.artDir = assets.artDir;
    platform.sounds = std::move(sounds);
    if (Scripted(options))
        platform.fixedStep = engine::HeadlessPlatform::kFrameSeconds;
    // Only the screenshot drops the waiting: a script alone has exact frame lengths too, but keeps
    // the display's pace.
    if (!options.screenshotFile.empty()) {
        platform.vsync = false;
        platform.paced = false;
    }
    return platform;
}

// The members are built in the order the header declares them, so scene_ exists before the
// platform and the trace are given it. Keep that order when adding members.
WindowGame::WindowGame(const AppOptions& options, const game::Content& content,
                       engine::SdlPlatformOptions platformOptions, std::ostream* traceOut)
    : seed_(run::Seed(options)), platform_(OpenWindow(scene_, std::move(platformOptions))),
      trace_(scene_, traceOut) {
    WatchList(options.watch).Install(scene_);
    run::SetUpGame(scene_, options, content, seed_);
    platform_->PreloadArt();
    // Nobody is there to resume a scripted run, and a replay could not pause where a recorded
    // one lost the focus.
    if (!Scripted(options) && options.recordFile.empty())
        platform_->SetFocusListener([this](bool focused) {
            // Getting the focus back does nothing: the game stays paused until something else
            // resumes it.
            if (!focused)
                game::PauseGame(scene_);
        });
}

// Static because it runs in the constructor's initialiser list, before the object is complete. Its
// own exception type lets WindowRun tell a missing display from bad content and fall back to
// headless.
std::unique_ptr<engine::SdlPlatform> WindowGame::OpenWindow(engine::Scene& scene,
                                                            engine::SdlPlatformOptions options) {
    try {
        return std::make_unique<engine::SdlPlatform>(scene, std::move(options));
    } catch (const std::runtime_error& e) {
        throw NoDisplay(e.what());
    }
}

void WindowGame::PlayFor(double seconds) {
    run::PlayFor(*platform_, seconds);
}

ScriptRunner::End WindowGame::Play(const std::vector<ScriptCommand>& commands,
                                   std::optional<long long> frameCap) {
    return ScriptRunner(*platform_, trace_, frameCap).Run(commands);
}

bool WindowGame::Finish(const char* reason) {
    // A requested quit overrides the caller's reason: a script cut short by closing the window
    // ends as "quit", not "script".
    return run::Finish(scene_, trace_, platform_->quitRequested() ? "quit" : reason,
                       platform_->framesRun(), seed_);
}

} // namespace app
