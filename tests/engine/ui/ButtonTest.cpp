/*
 * Checks when tapping a button runs the operation it is bound to, and what happens to that binding
 * when it is replaced, refused, orphaned or copied. The fixture registers Counter's methods with
 * the scene under text names and binds a button to one of them, so a tap goes from Tap() by way of
 * the name to one particular Counter, whose totals show whether it ran. A name has to be
 * registered before Bind is given it, because Bind throws for a name it does not know.
 */
#include "engine/ui/Button.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Button;
using engine::Component;
using engine::Operations;
using engine::Scene;
using engine::SceneObject;

class Counter : public Component {
public:
    int hits = 0;
    int added = 0;
    void Hit() { ++hits; }
    void Add(int n) { added += n; }
};

class ButtonFixture : public testing::Test {
protected:
    // Members are initialised in the order they are declared below, so scene has to stay first and
    // panel has to come before object, which takes it as its parent.
    ButtonFixture()
        : panel(scene.CreateObject("panel")), object(scene.CreateObject("button", &panel)),
          button(object.AddComponent<Button>()),
          counter(scene.CreateObject("counter").AddComponent<Counter>()) {
        scene.operations().Add<Counter>("Hit", &Counter::Hit);
        scene.operations().Add<Counter>("Add", &Counter::Add);
        button.Bind(counter, "Hit");
    }
    Scene scene;
    SceneObject& panel;
    SceneObject& object;
    Button& button;
    Counter& counter;
};

struct TapCase {
    bool interactable, active, parentActive, taps;
};

class ButtonTapWhen : public ButtonFixture, public testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTapWhen, InteractableAndActiveInHierarchy) {
    const TapCase& c = GetParam();
    button.SetInteractable(c.interactable);
    object.SetActive(c.active);
    panel.SetActive(c.parentActive);
    // The return value and the counter are checked separately, so a Tap() that reports one thing
    // and does another fails.
    EXPECT_EQ(button.Tap(), c.taps);
    EXPECT_EQ(counter.hits, c.taps ? 1 : 0);
    EXPECT_EQ(button.enabled(), c.interactable) << "interactable is the enabled flag";
}

// In the fourth row the button's own two flags are on, but its inactive panel is enough to stop
// the tap: Tap() returns false and hits stays 0.
INSTANTIATE_TEST_SUITE_P(Button, ButtonTapWhen,
                         testing::Values(TapCase{true, true, true, true},
                                         TapCase{false, true, true, false},
                                         TapCase{true, false, true, false},
                                         TapCase{true, true, false, false},
                                         TapCase{false, false, false, false}));

TEST_F(ButtonFixture, PassesItsArgument) {
    // The argument is stored with the binding, so two taps add 3 + 3 = 6.
    button.Bind(counter, "Add", 3);
    EXPECT_TRUE(button.Tap());
    EXPECT_TRUE(button.Tap());
    EXPECT_EQ(counter.added, 6);
    EXPECT_EQ(counter.hits, 0) << "a new binding replaces the old one";
}

TEST_F(ButtonFixture, RefusesUnknownOperations) {
    EXPECT_THROW(button.Bind(counter, "Nothing"), std::logic_error);
    EXPECT_TRUE(button.Tap()) << "a failed Bind keeps the binding it had";
    EXPECT_EQ(button.operation(), "Hit");
}

TEST_F(ButtonFixture, DoesNothingOnceTheTargetIsGone) {
    SceneObject& other = scene.CreateObject("other");
    auto& second = other.AddComponent<Counter>();
    Button& secondButton = scene.CreateObject("second button").AddComponent<Button>();
    secondButton.Bind(second, "Hit");

    // The first button loses a component whose object lives on, the second a component that goes
    // with its object. Only after RunFrame are the targets expected to read as null.
    scene.Destroy(counter); // just the component
    scene.Destroy(other);   // the whole object
    EXPECT_FALSE(button.Tap()) << "a destroyed component is not tapped even before it goes";
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(button.target(), nullptr);
    EXPECT_EQ(secondButton.target(), nullptr);
    EXPECT_FALSE(button.Tap());
    EXPECT_FALSE(secondButton.Tap());
}

TEST_F(ButtonFixture, SpawnedButtonTargetsTheCopyOfItsTarget) {
    SceneObject& tmpl = scene.CreateTemplate("popup");
    auto& own = tmpl.AddComponent<Counter>();
    SceneObject& ok = scene.CreateTemplate("ok");
    ok.SetParent(&tmpl, false);
    ok.AddComponent<Button>().Bind(own, "Hit");
    SceneObject& close = scene.CreateTemplate("close");
    close.SetParent(&tmpl, false);
    close.AddComponent<Button>().Bind(counter, "Add", 10); // outside the template

    EXPECT_FALSE(ok.GetComponent<Button>()->Tap()) << "templates never run";
    SceneObject& first = scene.Spawn(tmpl);
    SceneObject& second = scene.Spawn(tmpl);
    // One tap on the first copy and two on the second must give 1 and 2, so a target shared
    // between copies would show.
    EXPECT_TRUE(first.FindChild("ok")->GetComponent<Button>()->Tap());
    EXPECT_TRUE(second.FindChild("ok")->GetComponent<Button>()->Tap());
    EXPECT_TRUE(second.FindChild("ok")->GetComponent<Button>()->Tap());
    EXPECT_EQ(first.GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(second.GetComponent<Counter>()->hits, 2);
    EXPECT_EQ(own.hits, 0);

    EXPECT_TRUE(first.FindChild("close")->GetComponent<Button>()->Tap());
    EXPECT_EQ(counter.added, 10) << "a target outside the copied tree stays";

    scene.Destroy(first);
    scene.RunFrame(1.0 / 60);
    EXPECT_TRUE(second.FindChild("ok")->GetComponent<Button>()->Tap())
        << "each copy holds its own target";
}

} // namespace
