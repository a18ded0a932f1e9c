/*
 * Activates an object again and again and checks that a component switches it off after the time
 * set, counted afresh from each activation, or leaves it on when that time is zero.
 */
#include "game/meta/AutoDisable.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

class AutoDisableRig : public testing::Test {
protected:
    explicit AutoDisableRig() : platform(scene) {
        // The object is inactive before the component is added, so the delay starts with the
        // test's own activation and timeSet is already 2 by then.
        object.SetActive(false);
        object.AddComponent<game::AutoDisable>().timeSet = 2;
    }

    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::SceneObject& object = scene.CreateObject("Effect");
};

TEST_F(AutoDisableRig, SwitchesItsObjectOffTheSetTimeAfterEachActivation) {
    object.SetActive(true);
    platform.RunFor(1.9);
    EXPECT_TRUE(object.IsActiveSelf());
    platform.RunFor(0.2);
    EXPECT_FALSE(object.IsActiveSelf());

    object.SetActive(true);
    platform.RunFor(1.9);
    EXPECT_TRUE(object.IsActiveSelf());
    platform.RunFor(0.2);
    EXPECT_FALSE(object.IsActiveSelf());
}

// The second activation comes at 1.5 s, so the object must still be on at 2.5 s and off by 3.6 s.
TEST_F(AutoDisableRig, SwitchedOffEarlierItForgetsThePendingSwitchOff) {
    object.SetActive(true);
    platform.RunFor(1.0);
    object.SetActive(false);
    platform.RunFor(0.5);
    object.SetActive(true);
    // 2 s after the first activation: the second one counts from its own start.
    platform.RunFor(1.0);
    EXPECT_TRUE(object.IsActiveSelf());
    platform.RunFor(1.1);
    EXPECT_FALSE(object.IsActiveSelf());
}

TEST_F(AutoDisableRig, ATimeOfZeroNeverSwitchesOff) {
    object.GetComponent<game::AutoDisable>()->timeSet = 0;
    object.SetActive(true);
    platform.RunFor(30);
    EXPECT_TRUE(object.IsActiveSelf());
}

} // namespace
