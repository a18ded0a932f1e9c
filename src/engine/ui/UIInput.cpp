/*
 * Turns the frame's pointer events into button taps and tells whether a screen point is over the
 * UI. Step replays the events in order: Press records what the pointer hit, and Release taps that
 * button if it is still the one under the pointer. Hit tests walk the UI through
 * ForEachUIComponent, where later components are drawn over earlier ones. The queries by operation
 * need no pointer, and Click taps what they find.
 */
#include "engine/ui/UIInput.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {

// Calls visit(UI root, component, point) for every component of the active objects of every
// active UI root, in draw order, with the screen point in that UI root's reference pixels.
template <class F> void ForEachUIComponent(const Scene& scene, Vec2 screen, F&& visit) {
    UIRoot::ForEach(scene, [&](UIRoot& uiRoot) {
        const Vec2 point = uiRoot.ScreenToReferencePoint(screen);
        uiRoot.VisitActive([&](SceneObject& object) {
            for (const auto& c : object.components())
                visit(uiRoot, *c, point);
        });
    });
}

// Parents come before their children, and inactive or disabled buttons are included.
void CollectBound(const SceneObject& object, const std::string& operation,
                  std::vector<Button*>& found) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<Button*>(c.get());
            b && !b->destroyed() && b->operation() == operation)
            found.push_back(b);
    for (int i = 0; i < object.childCount(); ++i)
        CollectBound(object.GetChild(i), operation, found);
}

} // namespace

UIInput::UIInput(Scene& scene) : scene_(scene), input_(scene.System<Input>()) {}

void UIInput::Step(Scene&, float) {
    using Type = InputEvent::Type;
    pressesOverUI_.clear();
    for (const InputEvent& e : input_.frameEvents()) {
        if (e.type == Type::PointerDown)
            Press(e.position);
        else if (e.type == Type::PointerUp)
            Release(e.position);
    }
}

void UIInput::Press(Vec2 screen) {
    // One entry per press, taken before a later release in the same frame can tap a button and
    // change the UI.
    pressesOverUI_.push_back(OverUIAt(screen));
    pressed_ = ButtonAt(screen);
    pressedObject_ = pressed_ ? pressed_->sceneObject().Ref() : ObjectRef{};
}

void UIInput::Release(Vec2 screen) {
    const SceneObject* pressedObject = pressedObject_.get();
    const Button* pressed = pressed_;
    // Cleared before the tap, so that a press is used up by the first release, wherever that
    // happens.
    pressed_ = nullptr;
    pressedObject_ = {};
    // The live object vouches for the pressed pointer: a button made since may reuse its address.
    Button* released = pressedObject ? ButtonAt(screen) : nullptr;
    if (released && released == pressed && &released->sceneObject() == pressedObject)
        released->Tap();
}

Button* UIInput::ButtonAt(Vec2 screen) const {
    Button* top = nullptr;
    ForEachUIComponent(scene_, screen, [&](UIRoot& uiRoot, Component& c, Vec2 point) {
        auto* b = dynamic_cast<Button*>(&c);
        // Later hits overwrite earlier ones, so the last button in draw order wins.
        if (b && b->IsRunning() && uiRoot.ContainsReferencePoint(b->sceneObject(), point))
            top = b;
    });
    return top;
}

bool UIInput::pointerOverUI() const {
    return OverUIAt(input_.mousePosition());
}

bool UIInput::OverUIAt(Vec2 screen) const {
    bool over = false;
    ForEachUIComponent(scene_, screen, [&](UIRoot& uiRoot, Component& c, Vec2 point) {
        // The walk cannot be stopped from here, so after a hit the rest is passed over.
        if (over || c.destroyed())
            return;
        // A disabled button still catches the pointer, though ButtonAt ignores it; an image must
        // be running.
        const bool catches =
            dynamic_cast<Button*>(&c) || (dynamic_cast<Image*>(&c) && c.IsRunning());
        over = catches && uiRoot.ContainsReferencePoint(c.sceneObject(), point);
    });
    return over;
}

std::vector<Button*> UIInput::ButtonsBoundTo(const std::string& operation) const {
    std::vector<Button*> found;
    for (const auto& root : scene_.roots())
        CollectBound(*root, operation, found);
    return found;
}

// Disabled buttons count too, so a disabled one on top makes Click return false even when an
// enabled one comes earlier in draw order.
Button* UIInput::FindButton(const std::string& operation) const {
    Button* top = nullptr;
    UIRoot::ForEach(scene_, [&](UIRoot& uiRoot) {
        uiRoot.VisitActive([&](SceneObject& object) {
            for (const auto& c : object.components())
                if (auto* b = dynamic_cast<Button*>(c.get());
                    b && !b->destroyed() && b->operation() == operation)
                    top = b;
        });
    });
    return top;
}

bool UIInput::Click(const std::string& operation) {
    Button* b = FindButton(operation);
    return b && b->Tap();
}

} // namespace engine
