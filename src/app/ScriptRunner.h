#pragma once

#include "app/FrameDriver.h"
#include "app/Script.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class HeadlessPlatform;
class Scene;
} // namespace engine

namespace app {

class Trace;

// Runs a parsed script on a scene, frame by frame through the headless platform or the window,
// with a line in the trace for every command.
class ScriptRunner {
public:
    enum class End { Script, Cap };

    // A cap of nothing lets the script take as long as its own waits.
    ScriptRunner(engine::HeadlessPlatform& platform, Trace& trace,
                 std::optional<long long> frameCap = std::nullopt);
    ScriptRunner(FrameDriver& frames, Trace& trace,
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

private:
    // Runs one frame; false (and nothing run) once the cap is reached or the game closed.
    bool Frame();
    bool RunOne(const ScriptCommand& c);
    bool Wait(double seconds);
    bool Until(const ScriptCommand& c);
    void Pointer(const ScriptCommand& c);
    void Click(const std::string& operation);
    void Call(const ScriptCommand& c);

    std::unique_ptr<FrameDriver> ownFrames_;
    FrameDriver& platform_;
    Trace& trace_;
    std::optional<long long> frameCap_;
};

} // namespace app
