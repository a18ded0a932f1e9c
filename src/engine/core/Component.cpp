#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"

#include <stdexcept>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!owner_ || !owner_->live() || !owner_->activeInHierarchy())
        return;
    if (enabled)
        owner_->Activate(*this);
    else
        owner_->Deactivate(*this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    Scene& s = scene();
    s.scheduler.Invoke(*this, name, s.time.time() + delay, std::move(fn));
}

void Component::Invoke(const std::string& name, float delay) {
    if (!Operations::Global().Find(*this, name))
        throw std::logic_error("Invoke: no operation '" + name + "' on this component");
    Invoke(name, delay, [this, name] { Operations::Global().Call(*this, name); });
}

void Component::CancelInvoke(const std::string& name) {
    scene().scheduler.Cancel(*this, name);
}
void Component::CancelInvoke() {
    scene().scheduler.CancelAll(*this);
}

bool Component::IsInvoking(const std::string& name) const {
    return scene().scheduler.IsInvoking(*this, name);
}

RoutineId Component::StartSteppedRoutine(float firstWait,
                                         std::function<std::optional<float>()> step) {
    if (!owner_->activeInHierarchy())
        return 0; // an inactive object runs no routines
    Scene& s = scene();
    return s.scheduler.StartRoutine(*this, s.time.realtimeSinceStartup() + firstWait,
                                    std::move(step));
}

RoutineId Component::StartRoutine(float wait, std::function<void()> once) {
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
