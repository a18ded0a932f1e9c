#include "engine/ui/Button.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Button::Bind(Component& target, std::string operation, OpArg argument) {
    if (!scene().operations().Find(target, operation))
        throw std::logic_error("Button: the target has no operation '" + operation + "'");
    target_ = &target;
    targetObject_ = target.sceneObject().Ref();
    operation_ = std::move(operation);
    argument_ = std::move(argument);
}

void Button::Unbind() {
    target_ = nullptr;
    targetObject_ = {};
    operation_.clear();
    argument_ = {};
}

Component* Button::target() const {
    const SceneObject* owner = targetObject_.get();
    if (!owner || !target_)
        return nullptr;
    // Compare addresses only: a destroyed component's memory may already be gone.
    const auto& list = owner->components();
    const bool present =
        std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.get() == target_; });
    return present && !target_->destroyed() ? target_ : nullptr;
}

bool Button::Tap() {
    if (!interactable() || destroyed() || !sceneObject().IsActive())
        return false;
    Component* t = target();
    return t && scene().operations().Call(*t, operation_, argument_);
}

void Button::RemapReferences(const ReferenceMap& map) {
    Component* before = target_;
    map.Remap(target_);
    // Only a target inside the copied tree moved; one outside keeps its reference as it is.
    if (target_ != before)
        targetObject_ = target_->sceneObject().Ref();
}

} // namespace engine
