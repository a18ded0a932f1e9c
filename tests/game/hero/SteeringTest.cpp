/*
 * Feeds pointer gestures to a hero rig frame by frame and checks where the hero comes to rest and
 * how far its body, feet and hair turn. A gesture with at most one drag event is a tap, which
 * moves the hero one unit toward the pointer at the release; with more drags the hero follows the
 * finger and the release adds nothing. Steering needs a started run and a flying hero, so most
 * tests set that state before the first press. Positions are read after a wait longer than the
 * glide.
 */
#include "../fixtures/HeroRig.h"

#include "engine/core/SceneObject.h"
#include "game/hero/PlayerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using game::testing::HeroRig;

// Long enough for any glide (0.5 s) to have ended.
constexpr double kGlide = 0.6;

// In the air with the run started, so that a press steers and starts nothing.
void Steerable(HeroRig& rig, float x) {
    rig.PlaceHero(x, 0);
    rig.player->isStartGame = true;
    rig.player->isFlying = true;
}

// --- Taps -----------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    float startX;
    float pointerX;
    int drags;      // drag events between press and release, all straight up
    int holdFrames; // frames the pointer stays still before the release; -1: same frame
    float endX;
};

class Tap : public testing::TestWithParam<TapCase> {};

// The drags move the finger only vertically, so they steer the hero to where it already is;
// whatever moves it sideways is the release.
TEST_P(Tap, StepsOneUnitTowardThePointerAfterAtMostOneDrag) {
    const TapCase& c = GetParam();
    HeroRig rig;
    Steerable(rig, c.startX);
    rig.Press(c.pointerX);
    // Skipping this frame for -1 puts press and release into the same frame when there are no
    // drags; such a tap must still step.
    if (c.holdFrames >= 0)
        rig.RunFrame();
    for (int i = 0; i < c.drags; ++i) {
        rig.Drag(c.pointerX, 10.0f * static_cast<float>(i + 1));
        rig.RunFrame();
    }
    rig.RunFrames(std::max(c.holdFrames, 0));
    rig.Release(c.pointerX);
    rig.RunFrame();
    // Two drags leave a count of 2 after the release, while none or one leaves 0, as for a tap.
    EXPECT_EQ(rig.player->timeStay, c.drags > 1 ? c.drags : 0);
    rig.RunFor(kGlide);
    EXPECT_FLOAT_EQ(rig.X(), c.endX);
}

// From 0 with the pointer at 2, one drag ends at 1 and two drags end at 0. Holding still for 40
// frames adds no drag event, so time alone does not turn a tap into a drag. The step is a full
// unit even when the pointer is nearer: 2 with the pointer at 2.4 ends at 3.
INSTANTIATE_TEST_SUITE_P(Cases, Tap,
                         testing::Values(TapCase{"PressAndRelease", 0, 2, 0, 0, 1},
                                         TapCase{"InOneFrame", 0, 2, 0, -1, 1},
                                         TapCase{"OneDragIsStillATap", 0, 2, 1, 0, 1},
                                         TapCase{"ToTheLeft", 0, -2, 1, 0, -1},
                                         TapCase{"TwoDragsAreADrag", 0, 2, 2, 0, 0},
                                         TapCase{"AStillPressHeldLongIsATap", 0, 2, 0, 40, 1},
                                         TapCase{"OnTheHeroNoStep", 0.5f, 0.5f, 0, 0, 0.5f},
                                         TapCase{"TapsAreNotBounded", 2, 2.4f, 0, 0, 3}),
                         [](const testing::TestParamInfo<TapCase>& param) {
                             return param.param.name;
                         });

// The hero is not set flying here: the press that starts the jump also counts as the beginning of
// a tap, so its release moves the hero from 0 to 1.
TEST(Tap, TheFirstPressStartsTheRunAndItsReleaseSteps) {
    HeroRig rig;
    rig.Press(2);
    rig.RunFrame();
    EXPECT_TRUE(rig.player->isStartGame);
    ASSERT_EQ(rig.Events("jump").size(), 1u);
    EXPECT_EQ(rig.Events("jump")[0]["kind"], "jumpStart");
    rig.Release(2);
    rig.RunFrame();
    rig.RunFor(kGlide);
    EXPECT_FLOAT_EQ(rig.X(), 1);
}

TEST(Tap, APressOverTheInterfaceBelongsToItFromPressToRelease) {
    HeroRig rig;
    rig.PressOverUI();
    rig.RunFrame();
    EXPECT_FALSE(rig.player->isStartGame);
    EXPECT_TRUE(rig.Events("jump").empty());

    // Even once the hero flies, the rest of that gesture does not steer it.
    rig.player->isStartGame = true;
    rig.player->isFlying = true;
    // Both flags now allow steering, so a hero still at 0 shows that the place of the press is
    // what blocks it.
    rig.Drag(2, 300);
    rig.RunFrame();
    rig.Release(2);
    rig.RunFrame();
    rig.RunFor(kGlide);
    EXPECT_FLOAT_EQ(rig.X(), 0);

    rig.Press(2);
    rig.Release(2);
    rig.RunFrame();
    rig.RunFor(kGlide);
    EXPECT_FLOAT_EQ(rig.X(), 1) << "the next press on the play area steers again";
}

// --- Drags ----------------------------------------------------------------------------------

struct DragCase {
    const char* name;
    float pressX;
    float dragX;
    float endX;
};

class Drag : public testing::TestWithParam<DragCase> {};

// The bound is applied after the offset. Pressing at 1 with the hero at 0 gives an offset of -1,
// so a drag to 2 ends at 1; pressing at -1 and dragging to 3.2 asks for 4.2 and ends at kMaxX. No
// release is sent, so no tap step can mix in.
TEST_P(Drag, KeepsTheFingersOffsetWithinTheBounds) {
    const DragCase& c = GetParam();
    HeroRig rig;
    Steerable(rig, 0);
    rig.Press(c.pressX);
    rig.RunFrame();
    rig.Drag(c.dragX);
    rig.RunFrame();
    rig.RunFor(kGlide);
    EXPECT_FLOAT_EQ(rig.X(), c.endX);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drag,
    testing::Values(DragCase{"FollowsTheFinger", 0, 1, 1}, DragCase{"WithItsOffset", 1, 2, 1},
                    DragCase{"StopsAtMaxRight", 0, 3.2f, HeroRig::kMaxX},
                    DragCase{"StopsAtMaxLeft", 0, -3.2f, -HeroRig::kMaxX},
                    DragCase{"OffsetBeyondTheBound", -1, 3.2f, HeroRig::kMaxX}),
    [](const testing::TestParamInfo<DragCase>& param) { return param.param.name; });

TEST(Drag, DragsDoNotStepAtTheRelease) {
    HeroRig rig;
    Steerable(rig, 0);
    rig.Press(0);
    rig.RunFrame();
    for (float x : {0.5f, 1.0f, 1.5f}) {
        rig.Drag(x);
        rig.RunFrame();
    }
    rig.Release(3); // a tap released there would step right
    rig.RunFrame();
    rig.RunFor(kGlide);
    EXPECT_FLOAT_EQ(rig.X(), 1.5f);
}

struct GateCase {
    const char* name;
    std::function<void(game::PlayerManager&)> state;
};

class SteeringGate : public testing::TestWithParam<GateCase> {};

TEST_P(SteeringGate, NothingMovesTheHeroUnlessItFliesAlive) {
    HeroRig rig;
    Steerable(rig, 0);
    GetParam().state(*rig.player);
    rig.Drag(2); // only moves the pointer: nothing is pressed
    rig.RunFrame();
    // The handlers are called directly, without a press from the input, so their own checks of the
    // state must keep the hero still. The pointer at 2 would give them somewhere to steer.
    rig.player->MouseDown();
    rig.player->MoveStay();
    rig.player->MoveUp();
    rig.RunFor(kGlide);
    EXPECT_FLOAT_EQ(rig.X(), 0);
    EXPECT_FLOAT_EQ(HeroRig::Angle(rig.player->body), 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, SteeringGate,
    testing::Values(GateCase{"NotFlying", [](game::PlayerManager& p) { p.isFlying = false; }},
                    GateCase{"Dead", [](game::PlayerManager& p) { p.isDeath = true; }},
                    GateCase{"Over", [](game::PlayerManager& p) { p.isGameOver = true; }}),
    [](const testing::TestParamInfo<GateCase>& param) { return param.param.name; });

// --- Lean -----------------------------------------------------------------------------------

struct LeanCase {
    const char* name;
    float pointerX; // the drag target: the press is on the hero, at 0
    float hairScale;
    // Expected angles at the end of the lean, for an intensity k of distance / 0.5, capped at 1. A
    // drag to the right turns the body by -80k, the feet to 40 + 50k on either side and the hair
    // by 20k times its scale. A drag of 0.125 gives k 0.25, hence -20, 52.5 and 5.
    float body, lFoot, rFoot, hair;
};

class Lean : public testing::TestWithParam<LeanCase> {};

TEST_P(Lean, FollowsTheSteeringIntensityAndReturnsToTheFlyingPose) {
    const LeanCase& c = GetParam();
    HeroRig rig;
    Steerable(rig, 0);
    rig.player->hair->transform().SetLocalScale({1, c.hairScale, 1});
    rig.Press(0);
    rig.RunFrame();
    rig.Drag(c.pointerX);
    rig.RunFrames(12); // the drag frame and the rest of the 0.2 s
    const game::PlayerManager& p = *rig.player;
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.body), c.body);
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.lFoot), c.lFoot);
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.rFoot), c.rFoot);
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.hair), c.hair);
    // Without a lean the feet are still at 0 and not at the 40 of the flying pose checked below.
    if (c.pointerX == 0)
        return; // no lean, so nothing to return from
    rig.RunFrames(12);
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.body), 0);
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.lFoot), -40);
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.rFoot), 40);
    EXPECT_FLOAT_EQ(HeroRig::Angle(p.hair), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Intensities, Lean,
    testing::Values(LeanCase{"NoMoveNoLean", 0, 1, 0, 0, 0, 0},
                    LeanCase{"Quarter", 0.125f, 1, -20, -52.5f, 52.5f, 5},
                    LeanCase{"Half", 0.25f, 1, -40, -65, 65, 10},
                    LeanCase{"Full", 0.5f, 1, -80, -90, 90, 20},
                    LeanCase{"CappedAtFull", 2, 1, -80, -90, 90, 20},
                    LeanCase{"HalfToTheLeft", -0.25f, 1, 40, -65, 65, -10},
                    LeanCase{"StretchedHairSwingsFurther", 0.25f, 2, -40, -65, 65, 20}),
    [](const testing::TestParamInfo<LeanCase>& param) { return param.param.name; });

// The second drag comes 6 frames into the first lean and is measured from the first target:
// (0.6875 - 0.5) / 0.5 gives 0.375 and a body angle of -30. A return still pending from the first
// lean would begin halfway through the last 12 frames and turn the body away from -30.
TEST(Lean, EachDragLeansFromTheLastDragTargetAndCancelsThePendingReturn) {
    HeroRig rig;
    Steerable(rig, 0);
    rig.Press(0);
    rig.RunFrame();
    rig.Drag(0.5f); // k 1
    rig.RunFrames(6);
    rig.Drag(0.6875f); // k 0.375 from the last target
    rig.RunFrames(12);
    EXPECT_FLOAT_EQ(HeroRig::Angle(rig.player->body), -30);
    EXPECT_FLOAT_EQ(rig.player->oldPointX, 0.6875f);
}

} // namespace
