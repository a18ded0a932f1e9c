#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace engine {

class Button;
class Input;

// Turns the pointer into taps on buttons. A press and a release over the same active,
// interactable button tap it, during the Input phase, right after Input sampled; pressing one
// button and releasing over another taps neither. Where buttons overlap the topmost takes the
// pointer: the last in draw order (UIRoot::VisitActive over UIRoot::ForEach).
// Disabled or inactive buttons are transparent to the pointer.
//
// Create it after Input; its constructor creates Input when it is missing, so the order holds.
class UIInput : public SceneSystem {
public:
    explicit UIInput(Scene& scene);
    Phase phase() const override { return Phase::Input; }
    void Step(Scene& scene, float frameTime) override;

    // The topmost active, interactable button whose rect holds the screen point, or null.
    Button* ButtonAt(Vec2 screen) const;
    // Whether the pointer is over an active button (interactable or not) or an enabled image of
    // an active UI root: the game ignores presses there. Texts do not catch the pointer.
    bool pointerOverUI() const;
    bool OverUIAt(Vec2 screen) const;
    // Whether the index-th press of this frame began over the user interface, as it was when
    // pressed: a tap that closes a box must not reach the play area the box uncovered.
    bool PressBeganOverUI(std::size_t index) const {
        return index < pressesOverUI_.size() && pressesOverUI_[index];
    }

    // Every button of the scene bound to the operation, in hierarchy order, active or not: for
    // telling "no such control" from "not clickable now".
    std::vector<Button*> ButtonsBoundTo(const std::string& operation) const;
    // The topmost button bound to the operation that is active in the hierarchy, or null.
    Button* FindButton(const std::string& operation) const;
    // Taps the button FindButton returns; false when there is none or it is not interactable.
    bool Click(const std::string& operation);

private:
    void Press(Vec2 screen);
    void Release(Vec2 screen);

    Scene& scene_;
    Input& input_;
    Button* pressed_ = nullptr;
    // Tells whether pressed_ still exists at release.
    ObjectRef pressedObject_;
    std::vector<bool> pressesOverUI_;
};

} // namespace engine
