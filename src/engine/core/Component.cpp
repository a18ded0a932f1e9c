/*
 * Connects a component to its owner and scene: enabling goes through the owning object, while
 * delayed calls and routines go to the scene's scheduler, with this component as their key.
 * Everything that reaches the scene needs an owner; only IsRunning and SetEnabled check for one.
 */
#include "engine/core/Component.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::IsRunning() const {
    return enabled_ && !destroyed_ && owner_ && owner_->IsActive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set even when no hook is due, so the flag is kept for a component without an owner or on an
    // inactive object.
    enabled_ = enabled;
    if (!owner_ || !owner_->live() || !owner_->IsActive())
        return;
    if (enabled)
        owner_->Activate(*this);
    else
        owner_->Deactivate(*this);
}

void Component::CallLater(const std::string& name, float delay, std::function<void()> fn) {
    Scene& s = scene();
    s.scheduler.CallLater(*this, name, s.time.time() + delay, std::move(fn));
}

void Component::CallLater(const std::string& name, float delay) {
    // Checked now, so a wrong name throws at the caller rather than when the delay runs out.
    if (!scene().operations().Find(*this, name))
        throw std::logic_error("CallLater: no operation '" + name + "' on this component");
    // Queued under the operation's own name, so CancelCall and IsCallPending find it by that name.
    CallLater(name, delay, [this, name] { scene().operations().Call(*this, name); });
}

void Component::CancelCall(const std::string& name) {
    scene().scheduler.Cancel(*this, name);
}
void Component::CancelCall() {
    scene().scheduler.CancelAll(*this);
}

bool Component::IsCallPending(const std::string& name) const {
    return scene().scheduler.IsCallPending(*this, name);
}

// Only the object's active state is tested here, not whether this component is enabled.
RoutineId Component::StartSteppedRoutine(float firstWait,
                                         std::function<std::optional<float>()> step) {
    if (!owner_->IsActive())
        return 0; // an inactive object runs no routines
    Scene& s = scene();
    return s.scheduler.StartRoutine(*this, s.time.realTime() + firstWait, std::move(step));
}

RoutineId Component::StartRoutine(float wait, std::function<void()> once) {
    // A one-shot is a stepped routine whose first step returns no next wait, which ends it.
    return StartSteppedRoutine(wait, [fn = std::move(once)]() -> std::optional<float> {
        fn();
        return std::nullopt;
    });
}

void Component::StopRoutine(RoutineId id) {
    scene().scheduler.StopRoutine(id);
}
void Component::StopAllRoutines() {
    scene().scheduler.StopRoutines(*this);
}

} // namespace engine
