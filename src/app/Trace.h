#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

// The run as JSON lines: every event the engine and the game report on the scene's event log,
// and the runner's own, each stamped with the game time and frame. Lines go to a stream, or
// nowhere, but watchers see every event either way (the script's `until` waits on them).
class Trace {
public:
    using Watcher = std::function<void(const std::string& event, const nlohmann::json& fields)>;

    // `out` may be null: nothing is written. The scene must outlive the trace.
    Trace(engine::Scene& scene, std::ostream* out);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // A line of the runner's own.
    void Record(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());

    int Watch(Watcher watcher);
    void Unwatch(int id);

    // {"t": game seconds to the millisecond, "frame": frames run, "ev": event, then the fields
    // in name order}. A field named t, frame or ev is kept under that name with a '_' after it.
    static nlohmann::ordered_json Line(double time, long long frame, const std::string& event,
                                       const nlohmann::json& fields);

    // False once writing a line failed: the trace is incomplete.
    bool good() const { return !out_ || out_->good(); }
    void Flush();

private:
    engine::Scene& scene_;
    std::ostream* out_;
    int listener_ = 0;
    std::vector<std::pair<int, Watcher>> watchers_;
    int nextWatcher_ = 1;
};

} // namespace app
