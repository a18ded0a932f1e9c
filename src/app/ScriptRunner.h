#pragma once

#include "app/Script.h"

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Platform;
class Scene;
} // namespace engine

namespace app {

class Trace;

// Runs a parsed script on a scene, frame by frame through its platform (headless or the window
// alike), with a line in the trace for every command. A script stops where the player closed
// the game.
class ScriptRunner {
public:
    enum class End { Script, Cap };

    // A cap of nothing lets the script take as long as its own waits.
    ScriptRunner(engine::Platform& platform, Trace& trace,
                 std::optional<long long> frameCap = std::nullopt);

    // Runs the commands in order until the last one, or until a command needs a frame once the
    // cap is reached or the game was closed; the commands after it are not run.
    End Run(const std::vector<ScriptCommand>& commands);

    // Whether an event matches `until EVENT` (no value) or `until EVENT=VALUE`: a top-level
    // field holds the value, as text or as the same number.
    static bool Matches(const std::string& event, const nlohmann::json& fields,
                        const std::string& awaited, const std::optional<std::string>& value);

    // The state line of `dump`: the scene's hub, or just {"hub": null} when it has none.
    static nlohmann::json DumpFields(const engine::Scene& scene);
    // The line of `dump PATH...`: the hub's state, the main camera, and the objects named. The
    // camera is also in every dump of a run that watches objects (--watch).
    static nlohmann::json DumpFields(const engine::Scene& scene,
                                     const std::vector<ObjectPattern>& objects);

    // Where a point of the script's 640 x 960 screen lands on the platform's output: fitted as
    // the UI root is (uniform scale, centred), so that a tap written for a control lands on it
    // at any window size. On a 640 x 960 output, the point itself.
    static engine::Vec2 OutputPoint(const engine::Platform& platform, engine::Vec2 scriptPoint);

private:
    // Runs one frame; false (and nothing run) once the cap is reached or the game closed.
    bool Frame();
    bool RunOne(const ScriptCommand& c);
    bool Wait(double seconds);
    bool Until(const ScriptCommand& c);
    void Pointer(const ScriptCommand& c);
    void Click(const std::string& operation);
    void Call(const ScriptCommand& c);

    engine::Platform& platform_;
    Trace& trace_;
    std::optional<long long> frameCap_;
};

} // namespace app
