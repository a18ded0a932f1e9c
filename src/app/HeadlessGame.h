#pragma once

#include "app/AppOptions.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Trace.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/Store.h"
#include "game/content/Content.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace app {

// The game running without a window: the scene built from the content on the headless
// platform, with the saved progress of the save folder attached and every event traced. No
// frame has run when it is made. The runner plays one; tests make one to play a script in
// steps and look at the scene in between.
class HeadlessGame {
public:
    // The content of the options' folder (the shipped one when none is given), read and
    // checked. Throws game::ContentError.
    static game::Content LoadContent(const AppOptions& options);

    // Where a run starts other than from the options' save folder on the headless screen: a
    // replay starts from the saved progress and the screen its recording holds.
    struct Start {
        std::unique_ptr<engine::Store> store; // null: the save folder's
        int screenWidth = engine::HeadlessPlatform::kScreenWidth;
        int screenHeight = engine::HeadlessPlatform::kScreenHeight;
    };

    // Throws game::ContentError when the content cannot be built. `traceOut` may be null.
    HeadlessGame(const AppOptions& options, const game::Content& content, std::ostream* traceOut);
    HeadlessGame(const AppOptions& options, const game::Content& content, std::ostream* traceOut,
                 Start start);
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Scene& scene() { return scene_; }
    engine::HeadlessPlatform& platform() { return platform_; }
    Trace& trace() { return trace_; }
    std::uint64_t seed() const { return seed_; }

    void RunFor(double seconds) { platform_.RunFor(seconds); }
    // One frame of `step` seconds; the platform's own 1/60 s unless a recording says otherwise.
    void RunFrame(double step = engine::HeadlessPlatform::kFrameSeconds) {
        platform_.RunFrame(step);
    }
    // Frames run so far, however they were run.
    long long frames() const { return scene_.time.frameCount(); }
    // Plays the commands; with a cap, stops at the first frame the run would take beyond it.
    ScriptRunner::End Play(const std::vector<ScriptCommand>& commands,
                           std::optional<long long> frameCap = std::nullopt);

    // Writes out whatever the game left unflushed and ends the trace with the summary line.
    // Returns whether the progress was written.
    bool Finish(const char* reason);
    // False when the progress lives in memory only (the save file could not be used).
    bool persistent();

private:
    engine::Scene scene_;
    std::uint64_t seed_;
    engine::HeadlessPlatform platform_;
    Trace trace_;
};

} // namespace app
