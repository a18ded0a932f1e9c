#pragma once

#include "app/AppOptions.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Trace.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/content/Content.h"

#include <cstdint>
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

    // Throws game::ContentError when the content cannot be built. `traceOut` may be null.
    HeadlessGame(const AppOptions& options, const game::Content& content, std::ostream* traceOut);
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Scene& scene() { return scene_; }
    engine::HeadlessPlatform& platform() { return platform_; }
    Trace& trace() { return trace_; }
    std::uint64_t seed() const { return seed_; }

    void RunFor(double seconds) { platform_.RunFor(seconds); }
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
