#pragma once

#include "app/AppOptions.h"
#include "app/AssetPaths.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Trace.h"

#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/content/Content.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace app {

// No window could be opened: no display, or a video driver that does not work here.
class NoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game in a window: the windowed twin of HeadlessGame. The scene is built from the content
// on the SDL platform with the saved progress of the save folder attached, every event traced,
// and the art rasterised before the first frame. Losing the focus pauses a game the player is
// playing (not a scripted run, which nobody is there to resume).
class WindowGame {
public:
    // The sound bank of the window: empty, with one line on `err`, when the file is missing (the
    // clips then play silent). Throws game::ContentError or engine::DataError when it is there
    // but cannot be read.
    static engine::SoundBank LoadSounds(const std::filesystem::path& file, std::ostream& err);

    // How the window opens for these options. A script or a screenshot runs frames of exactly
    // 1/60 s, as headless runs do, so that it plays the same game; a screenshot also runs them
    // back to back, without waiting for the display.
    static engine::SdlPlatformOptions PlatformOptions(const AppOptions& options,
                                                      const WindowAssets& assets,
                                                      engine::SoundBank sounds);

    // Opens the window and builds the scene. Throws NoDisplay when no window can be opened,
    // game::ContentError when the content cannot be built. `traceOut` may be null.
    WindowGame(const AppOptions& options, const game::Content& content,
               engine::SdlPlatformOptions platformOptions, std::ostream* traceOut);
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    engine::Scene& scene() { return scene_; }
    engine::SdlPlatform& platform() { return *platform_; }
    Trace& trace() { return trace_; }
    std::uint64_t seed() const { return seed_; }

    void PlayUntilQuit() { platform_->RunUntilQuit(); }
    // run::PlayFor on the window.
    void PlayFor(double seconds);
    // Plays the commands as the headless runner does; with a cap, stops at the first frame the
    // run would take beyond it. Closing the window stops it too.
    ScriptRunner::End Play(const std::vector<ScriptCommand>& commands,
                           std::optional<long long> frameCap = std::nullopt);

    // Writes out whatever the game left unflushed and ends the trace with the summary line
    // ("quit" as the reason when the player closed the window). Returns whether the progress
    // was written.
    bool Finish(const char* reason);

private:
    static std::unique_ptr<engine::SdlPlatform> OpenWindow(engine::Scene& scene,
                                                           engine::SdlPlatformOptions options);

    engine::Scene scene_;
    std::uint64_t seed_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    Trace trace_;
};

} // namespace app
