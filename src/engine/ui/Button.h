#pragma once

#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace engine {

// A control that calls one bound operation (the scene's operations()) on a target component when
// tapped. It is interactable while the component is enabled: there is one flag, not two, so a
// disabled button can never be tapped by a pointer, a script or the bot.
class Button : public Component {
public:
    // Throws std::logic_error when the target's class has no operation of that name.
    void Bind(Component& target, std::string operation, OpArg argument = {});
    void Unbind();

    // The bound target while it still exists, else null.
    Component* target() const;
    const std::string& operation() const { return operation_; }
    const OpArg& argument() const { return argument_; }

    bool interactable() const { return enabled(); }
    void SetInteractable(bool interactable) { SetEnabled(interactable); }

    // Calls the bound operation if the button is interactable, its object is active in the
    // hierarchy and the target still exists; returns whether it was called.
    bool Tap();

    void RemapReferences(const ReferenceMap& map) override;

private:
    Component* target_ = nullptr;
    // Tells whether target_ still points at a live component: the target may be destroyed
    // long before the button is.
    ObjectRef targetObject_;
    std::string operation_;
    OpArg argument_;
};

} // namespace engine
