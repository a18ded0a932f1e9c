#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// Where the engine and the game report what happened (a box shown, a value saved, a text set)
// for the headless runner's trace and for tests. Emitting costs nothing while nobody listens.
class EventLog {
public:
    using Listener = std::function<void(const std::string& event, const nlohmann::json& fields)>;

    bool listening() const { return !listeners_.empty(); }
    int Listen(Listener listener);
    void Unlisten(int id);
    void Emit(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());

    // The look and sound of objects ("sprite", "anim", "active", "sound") change every frame in
    // a busy scene, so they are reported only for the objects someone chose to watch (the
    // runner's --watch); with no filter, none is, and nothing of them is built.
    using ObjectFilter = std::function<bool(const SceneObject& object)>;
    void WatchObjects(ObjectFilter filter) { watch_ = std::move(filter); }
    bool watchingObjects() const { return static_cast<bool>(watch_) && listening(); }
    // A live object the filter takes, while someone listens.
    bool Watches(const SceneObject& object) const;
    // The event with the object's name and path added; callers ask Watches first, so that
    // nothing is built for an object nobody watches.
    void EmitFor(const SceneObject& object, const std::string& event, nlohmann::json fields);

private:
    std::vector<std::pair<int, Listener>> listeners_;
    ObjectFilter watch_;
    int nextId_ = 1;
};

} // namespace engine
