/*
 * Checks how the camera follows the hero's height, frame by frame and after it has settled, on a
 * rig that builds hero, hub and camera together. Each frame closes a share of the gap to the
 * target, speed times frame time, and that share stops at the whole gap. Speed and target depend
 * on whether the run has started and on whether the hero has reached offsetFlying. The tests place
 * the hero, run frames and read the camera's height back; the last ones cover reset, stopped time
 * and a hub without a hero.
 */
#include "../fixtures/HeroRig.h"

#include "engine/core/SceneObject.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"
#include "game/scenery/CameraManager.h"

#include <gtest/gtest.h>

namespace {

using game::testing::HeroRig;

float CameraY(const HeroRig& rig) {
    return rig.cameraObject->transform().position().y;
}

struct FollowCase {
    const char* name;
    bool started;
    float heroY;
    float speed;
    float target; // camera height aimed at
};

class CameraFollow : public testing::TestWithParam<FollowCase> {};

// The rig's camera starts 3 units above the hero, with offsetFlying 1.
TEST_P(CameraFollow, EasesTowardItsTargetAtTheSpeedOfTheMoment) {
    const FollowCase& c = GetParam();
    HeroRig rig;
    rig.player->isStartGame = c.started;
    rig.PlaceHero(0, c.heroY);
    const float from = CameraY(rig);
    rig.RunFrame();
    const float step = c.speed * static_cast<float>(HeroRig::kFrame);
    // The height before the frame is the base of the step: the camera moves by its share of the
    // remaining gap, not by a fixed distance.
    EXPECT_NEAR(CameraY(rig), from + (c.target - from) * step, 1e-5f);
    EXPECT_FLOAT_EQ(rig.follow->speedFloow, c.speed);
    // The gap shrinks by a factor each frame and never quite reaches zero, hence the tolerance. At
    // speed 5, five seconds leave less than e^-25 of it.
    rig.RunFor(5);
    EXPECT_NEAR(CameraY(rig), c.target, 1e-4f);
    EXPECT_FLOAT_EQ(rig.cameraObject->transform().position().x, 0);
    EXPECT_FLOAT_EQ(rig.cameraObject->transform().position().z, -10);
}

// Before the run the target is the hero plus 3, at speed 10. During the run that also holds below
// offsetFlying, so 0.5 gives 3.5. From exactly 1 upward the speed drops to 5 and the target loses
// the offset: 1 + 3 - 1 = 3, and 5 + 3 - 1 = 7.
INSTANTIATE_TEST_SUITE_P(Cases, CameraFollow,
                         testing::Values(FollowCase{"BeforeTheRun", false, 5, 10, 8},
                                         FollowCase{"RunningLow", true, 0.5f, 10, 3.5f},
                                         FollowCase{"RunningAtOffsetFlying", true, 1, 5, 3},
                                         FollowCase{"RunningHigh", true, 5, 5, 7}),
                         [](const testing::TestParamInfo<FollowCase>& param) {
                             return param.param.name;
                         });

struct LongFrameCase {
    const char* name;
    bool started;
    double seconds;
    bool lands;
};

class CameraLongFrame : public testing::TestWithParam<LongFrameCase> {};

TEST_P(CameraLongFrame, AWholeStepPutsTheCameraExactlyOnTarget) {
    const LongFrameCase& c = GetParam();
    HeroRig rig;
    rig.player->isStartGame = c.started;
    // Heights at which a + (b - a) * 1 misses b by a rounding error.
    const float heroY = 3.75733995f;
    rig.PlaceHero(0, heroY);
    rig.cameraObject->transform().SetPosition({0, 2.7f, -10});
    // The hero is well above offsetFlying, so a started run always takes the lowered target here.
    const float target = heroY + HeroRig::kCameraHeight - (c.started ? 1.0f : 0.0f);
    rig.scene.RunFrame(c.seconds);
    // Equality is exact on purpose: a whole step has to yield the target itself, not the result of
    // an interpolation that is off in the last bit.
    if (c.lands)
        EXPECT_EQ(CameraY(rig), target);
    else
        EXPECT_LT(CameraY(rig), target);
}

// Speed times seconds decides: 10 * 0.1 and 5 * 0.2 are a whole step, 10 * 0.15 is 1.5 and must
// not overshoot, and 5 * 0.1 goes only halfway.
INSTANTIATE_TEST_SUITE_P(Cases, CameraLongFrame,
                         testing::Values(LongFrameCase{"TenthAtSpeedTen", false, 0.1, true},
                                         LongFrameCase{"LongerAtSpeedTen", false, 0.15, true},
                                         LongFrameCase{"TenthAtSpeedFive", true, 0.1, false},
                                         LongFrameCase{"FifthAtSpeedFive", true, 0.2, true}),
                         [](const testing::TestParamInfo<LongFrameCase>& param) {
                             return param.param.name;
                         });

TEST(Camera, ResetGoesBackToTheStartAndKeepsTheOffset) {
    HeroRig rig;
    rig.PlaceHero(0, 10);
    rig.RunFor(3);
    ASSERT_NEAR(CameraY(rig), 13, 1e-3f);
    // The hero goes back first. Left at 10, it would draw the camera up again in the frames after
    // the reset.
    rig.PlaceHero(0, 0);
    rig.follow->ResetCamera();
    EXPECT_FLOAT_EQ(CameraY(rig), HeroRig::kCameraHeight);
    rig.RunFor(1);
    EXPECT_FLOAT_EQ(CameraY(rig), HeroRig::kCameraHeight) << "already on the hero's offset";
    EXPECT_FLOAT_EQ(rig.follow->offsetPoint, HeroRig::kCameraHeight);
}

TEST(Camera, FollowsTheRunAndStandsStillWhileTimeIsStopped) {
    HeroRig rig;
    rig.player->TapFirstJump();
    rig.RunFrames(30); // at the top of the start jump, 6 up
    const float before = CameraY(rig);
    EXPECT_GT(before, HeroRig::kCameraHeight);
    rig.scene.time.SetTimeScale(0);
    rig.RunFor(1);
    // Exact equality, since at time scale 0 the step is zero and the camera may not creep even by
    // a rounding error.
    EXPECT_EQ(CameraY(rig), before);
}

TEST(Camera, WithoutAHeroInTheHubTheRunCountsAsNotStarted) {
    HeroRig rig;
    rig.player->isStartGame = true;
    rig.hub->myPlayer = nullptr;
    rig.PlaceHero(0, 5);
    rig.RunFor(5);
    // Although isStartGame is set, the camera settles at 5 + 3 = 8 and not at the 7 of a running
    // hero, because the flag is reached through the hub's myPlayer.
    EXPECT_NEAR(CameraY(rig), 8, 1e-4f);
}

} // namespace
