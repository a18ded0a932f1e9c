/*
 * Hands each event to the listeners in the order they were added. Object events pass through
 * EmitFor, which adds the object's identity and then uses the same Emit.
 */
#include "engine/core/EventLog.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

int EventLog::Listen(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void EventLog::Unlisten(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// A listener removed during this call still receives the event; one added waits for the next.
void EventLog::Emit(const std::string& event, const nlohmann::json& fields) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(event, fields);
}

bool EventLog::Watches(const SceneObject& object) const {
    // watchingObjects comes first because calling an empty filter would throw.
    return watchingObjects() && object.live() && watch_(object);
}

void EventLog::EmitFor(const SceneObject& object, const std::string& event, nlohmann::json fields) {
    fields["object"] = object.name();
    fields["path"] = object.Path();
    Emit(event, fields);
}

} // namespace engine
