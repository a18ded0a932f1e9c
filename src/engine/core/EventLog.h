#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Where the engine and the game report what happened (a box shown, a value saved, a text set)
// for the headless runner's trace and for tests. Emitting costs nothing while nobody listens.
class EventLog {
public:
    using Listener = std::function<void(const std::string& event, const nlohmann::json& fields)>;

    bool listening() const { return !listeners_.empty(); }
    int Listen(Listener listener);
    void Unlisten(int id);
    void Emit(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

} // namespace engine
