/*
 * Drives a tween system one scene frame at a time and compares the animated values, completion
 * counts, live count and handle states with figures worked out by hand. A shared fixture supplies
 * a fresh scene, its tween system, one target object, and callbacks that record the last value and
 * count completions. Tests start tweens first and then run frames, since values move only while
 * the scene is stepped. Most durations are whole multiples of the frame time, so each expected
 * value belongs to a known frame. Value-parameterized suites repeat one test body over tables of
 * easings, axes, angles, loop modes and durations.
 */
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Ease;
using engine::LoopType;
using engine::Scene;
using engine::SceneObject;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;
using engine::WrapAngle;

// Frames are stepped with the double and durations are built from the float, so a tween lasting n
// * kFrameF is due to finish on the nth frame despite rounding.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kFrameF = 1.0f / 60.0f;

// GoogleTest builds a new fixture for every test and every parameter, so no tween, value or count
// carries over from one case to the next.
class TweenTest : public testing::Test {
protected:
    // Must stay declared before tweens and target: members are initialized in declaration order,
    // and both references are obtained from the scene.
    Scene scene;
    Tweens& tweens = scene.System<Tweens>();
    SceneObject& target = scene.CreateObject("target");
    float value = 0;
    int completions = 0;

    // The callback writes through the fixture pointer, so tweens that share it overwrite one
    // another's value, and only the last write of a frame can be read.
    std::function<void(float)> SetValue() {
        return [this](float v) { value = v; };
    }
    std::function<void()> CountCompletion() {
        return [this] { ++completions; };
    }
    // dt is the frame time before scaling; the scene's time scale is applied on top of it, which
    // the time scale tests rely on.
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(dt);
    }
    // The frame on which `done` first holds, or 0 if it does not within `limit` frames.
    int FramesUntil(const std::function<bool()>& done, int limit, double dt = kFrame) {
        // Counting starts at 1 because a frame runs before the condition is read. That keeps 0
        // free to mean "not reached", and a condition that already holds still costs one frame.
        for (int frame = 1; frame <= limit; ++frame) {
            scene.RunFrame(dt);
            if (done())
                return frame;
        }
        return 0;
    }
};

// --- Easings ---------------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    std::optional<Ease> ease; // none: the default easing
    // Eased fraction of the change after a quarter and a half of the duration, for example 0.25
    // squared = 0.0625 and 0.5 squared = 0.25 for InQuad.
    float quarter;
    float half;
};

class Easing : public TweenTest, public testing::WithParamInterface<EaseCase> {};

// With a duration of four frames, each frame is a quarter of the curve. InQuad from 2 to 6 reads 2
// + 4 * 0.0625 = 2.25, then 2 + 4 * 0.25 = 3. The end is compared exactly, so the final write must
// be the end value itself and not a rounded interpolation.
TEST_P(Easing, CurveThroughATweenLandsExactlyOnTheEnd) {
    const EaseCase& c = GetParam();
    Tween t = tweens.Float(nullptr, 2, 6, 4 * kFrameF, SetValue());
    // Skipping the call when no easing is given lets that row check the curve a tween has from the
    // start.
    if (c.ease)
        t.SetEase(*c.ease);
    Frames(1);
    EXPECT_NEAR(value, 2 + 4 * c.quarter, 1e-4);
    Frames(1);
    EXPECT_NEAR(value, 2 + 4 * c.half, 1e-4);
    Frames(2);
    EXPECT_EQ(value, 6.0f);
}

TEST_P(Easing, CurveIsExactAtBothEnds) {
    const Ease ease = GetParam().ease.value_or(Ease::OutQuad);
    // Exact comparison matters for curves that do not reach their ends by formula: 1 - 2^(-10t),
    // which gives the OutExpo figures in the table, is only about 0.99902 at t = 1, so the end
    // needs its own treatment.
    EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_NEAR(engine::Evaluate(ease, 0.5f), GetParam().half, 1e-6);
    // Progress outside the cycle is clamped rather than extrapolated.
    EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(engine::Evaluate(ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, Easing,
    testing::Values(EaseCase{"Linear", Ease::Linear, 0.25f, 0.5f},
                    EaseCase{"InQuad", Ease::InQuad, 0.0625f, 0.25f},
                    EaseCase{"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
                    EaseCase{"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f},
                    // 1 - 2^-2.5 and 1 - 2^-5
                    EaseCase{"OutExpo", Ease::OutExpo, 0.8232233f, 0.96875f},
                    EaseCase{"DefaultIsOutQuad", std::nullopt, 0.4375f, 0.75f}),
    [](const testing::TestParamInfo<EaseCase>& param) { return std::string(param.param.name); });

// --- Transform properties ----------------------------------------------------------------------

struct AxisCase {
    const char* name;
    std::function<Tween(Tweens&, SceneObject&, float)> start; // to the value, over 4 frames
    std::function<Vec3(const SceneObject&)> read;
    // Index into the x, y, z pointer array of the test: 0, 1 or 2. It must agree with the axis
    // that start moves.
    int axis;
};

class Axis : public TweenTest, public testing::WithParamInterface<AxisCase> {};

// The start values all differ and none is zero, so writing to the wrong axis or resetting another
// one shows up. MoveX from 1 to 20 must read 10.5 after two of four frames, with y and z still 2
// and 3.
TEST_P(Axis, MovesOneAxisAndLeavesTheOthers) {
    const AxisCase& c = GetParam();
    target.transform().SetLocalPosition({1, 2, 3});
    target.transform().SetLocalScale({4, 5, 6});
    const Vec3 before = c.read(target);
    c.start(tweens, target, 20).SetEase(Ease::Linear);
    Frames(2);
    Vec3 expected = before;
    // The pointers refer to expected itself, so assigning through them edits the vector that is
    // compared. The same array serves the halfway check and the final one.
    float* axis[] = {&expected.x, &expected.y, &expected.z};
    *axis[c.axis] = (*axis[c.axis] + 20) / 2;
    Vec3 now = c.read(target);
    EXPECT_NEAR(now.x, expected.x, 1e-4);
    EXPECT_NEAR(now.y, expected.y, 1e-4);
    EXPECT_NEAR(now.z, expected.z, 1e-4);
    Frames(2);
    *axis[c.axis] = 20;
    // Compares the whole vector exactly: the moved axis must land on 20, and the other two must
    // come back without any rounding drift.
    EXPECT_EQ(c.read(target), expected);
}

// Reads the world position although the test sets the local one; the two agree here because the
// target is created without a parent.
Vec3 Position(const SceneObject& o) {
    return o.transform().position();
}
Vec3 Scale(const SceneObject& o) {
    return o.transform().localScale();
}

INSTANTIATE_TEST_SUITE_P(
    Tween, Axis,
    testing::Values(
        AxisCase{"MoveX",
                 [](Tweens& ts, SceneObject& o, float v) { return ts.MoveX(o, v, 4 * kFrameF); },
                 Position, 0},
        AxisCase{"MoveY",
                 [](Tweens& ts, SceneObject& o, float v) { return ts.MoveY(o, v, 4 * kFrameF); },
                 Position, 1},
        AxisCase{"MoveZ",
                 [](Tweens& ts, SceneObject& o, float v) { return ts.MoveZ(o, v, 4 * kFrameF); },
                 Position, 2},
        AxisCase{"ScaleX",
                 [](Tweens& ts, SceneObject& o, float v) { return ts.ScaleX(o, v, 4 * kFrameF); },
                 Scale, 0},
        AxisCase{"ScaleY",
                 [](Tweens& ts, SceneObject& o, float v) { return ts.ScaleY(o, v, 4 * kFrameF); },
                 Scale, 1},
        AxisCase{"ScaleZ",
                 [](Tweens& ts, SceneObject& o, float v) { return ts.ScaleZ(o, v, 4 * kFrameF); },
                 Scale, 2}),
    [](const testing::TestParamInfo<AxisCase>& param) { return std::string(param.param.name); });

// Both tweens run on the same position. Each must write only its own axis: if the second wrote
// back a whole vector captured at its start, x would return to 0 on every frame.
TEST_F(TweenTest, TwoAxesTweenedAtOnceCombine) {
    tweens.MoveX(target, 4, 4 * kFrameF).SetEase(Ease::Linear);
    tweens.MoveY(target, 8, 4 * kFrameF).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(target.transform().position().x, 2, 1e-4);
    EXPECT_NEAR(target.transform().position().y, 4, 1e-4);
}

// The child starts on its parent, at world x 10 and world rotation 90. Halfway to (5, 5) is
// therefore (7.5, 2.5), and halfway to 100 degrees is 95. Ending at world 100 leaves a local
// rotation of 100 - 90 = 10.
TEST_F(TweenTest, MoveAndRotateWorkInWorldSpaceUnderAParent) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(90);
    SceneObject& child = scene.CreateObject("child", &parent);
    tweens.Move(child, {5, 5, 0}, 2 * kFrameF).SetEase(Ease::Linear);
    tweens.Rotate(child, 100, 2 * kFrameF).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(child.transform().position().x, 7.5f, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 2.5f, 1e-4);
    EXPECT_NEAR(child.transform().rotation(), 95, 1e-4);
    Frames(1);
    EXPECT_NEAR(child.transform().position().x, 5, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-4);
    EXPECT_NEAR(child.transform().rotation(), 100, 1e-4);
    EXPECT_NEAR(child.transform().localRotation(), 10, 1e-4);

    // The same number now means an angle relative to the parent, so the world rotation ends at 90
    // + 100 = 190. The easing is left alone because only the end is checked.
    tweens.LocalRotate(child, 100, 2 * kFrameF);
    Frames(2);
    EXPECT_NEAR(child.transform().localRotation(), 100, 1e-4);
    EXPECT_NEAR(child.transform().rotation(), 190, 1e-4);
}

// Covers both sources of a start value: the object's own property and a getter function. From 3 to
// 5 the halfway value is 4; reading the start late, at -100, would give -47.5.
TEST_F(TweenTest, StartValueIsTakenWhenTheTweenIsMade) {
    target.transform().SetPosition({3, 0, 0});
    tweens.MoveX(target, 5, 2 * kFrameF).SetEase(Ease::Linear);
    // Moving the object afterwards does not change where the tween starts from.
    target.transform().SetPosition({-100, 0, 0});
    Frames(1);
    EXPECT_NEAR(target.transform().position().x, 4, 1e-4);

    float source = 7;
    tweens
        .Float(
            nullptr, [&] { return source; }, 9, 2 * kFrameF, SetValue())
        .SetEase(Ease::Linear);
    // The getter must already have been read when the tween was made. From 7 to 9 the halfway
    // value is 8, whereas reading the source now would give 504.5.
    source = 1000;
    Frames(1);
    EXPECT_NEAR(value, 8, 1e-4);
}

// One tween heads for 10 and the other for -10, both from 0. The expected -2.5, -5, -7.5 and -10
// leave no frame on which the first tween's value is what remains.
TEST_F(TweenTest, LaterTweenOnOnePropertyWinsEveryFrame) {
    tweens.MoveX(target, 10, 4 * kFrameF).SetEase(Ease::Linear);
    tweens.MoveX(target, -10, 4 * kFrameF).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_NEAR(target.transform().position().x, -2.5f * frame, 1e-4) << "frame " << frame;
    }
}

// --- Shortest way --------------------------------------------------------------------------

struct TurnCase {
    float from;
    float to;
    float halfway; // compared modulo a whole turn
};

class ShortestWay : public TweenTest, public testing::WithParamInterface<TurnCase> {};

// The difference is wrapped before the turn begins: 350 to 10 is -340, which becomes +20, so the
// halfway angle is 360, the same direction as 0. The target has no parent, so the world and local
// variants must give equal results.
TEST_P(ShortestWay, TurnsTheShortWayAndEndsOnTheTarget) {
    const TurnCase& c = GetParam();
    for (bool world : {false, true}) {
        // Resets the angle for each variant, since the first one leaves the object at the end
        // angle.
        target.transform().SetLocalRotation(c.from);
        Tween t = world ? tweens.Rotate(target, c.to, 2 * kFrameF)
                        : tweens.LocalRotate(target, c.to, 2 * kFrameF);
        t.SetEase(Ease::Linear);
        Frames(1);
        // Wrapping the difference makes 360 and 0 count as equal, so this checks the direction
        // faced and not how the angle is stored.
        EXPECT_NEAR(WrapAngle(target.transform().localRotation() - c.halfway), 0, 1e-3)
            << (world ? "world" : "local") << " from " << c.from << " to " << c.to;
        Frames(1);
        // The end must be the number that was asked for, not the angle the short way arrives at:
        // 350 to 10 travels to 370 but must read 10, and 0 to 720 must read 720.
        EXPECT_EQ(target.transform().localRotation(), c.to);
    }
}

INSTANTIATE_TEST_SUITE_P(Tween, ShortestWay,
                         testing::Values(TurnCase{350, 10, 0}, TurnCase{10, 350, 0},
                                         TurnCase{170, -170, 180}, TurnCase{0, 90, 45},
                                         // exactly half a turn goes forwards, either way round
                                         TurnCase{0, 180, 90}, TurnCase{0, -180, 90},
                                         TurnCase{90, -90, 180},
                                         // whole turns are no turn at all
                                         TurnCase{0, 720, 0}, TurnCase{30, 30, 30}));

// --- Loops -----------------------------------------------------------------------------------

TEST_F(TweenTest, YoyoPlaysOddCyclesBackwardsOnTheSameCurve) {
    // OutQuad from 0 to 16 over 4 frames: 7, 12, 15, 16 forwards. Backwards is ease(1 - t),
    // which gives 15, 12, 7, 0 (mirroring the value instead would give 9, 4, 1, 0).
    tweens.Float(nullptr, 0, 16, 4 * kFrameF, SetValue())
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete(CountCompletion());
    const float expected[] = {7, 12, 15, 16, 15, 12, 7, 0, 7, 12, 15, 16};
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        EXPECT_NEAR(value, expected[frame], 1e-4) << "frame " << frame + 1;
        // Checked on every frame, so a completion fired at an inner cycle end, on frame 4 or 8,
        // would be caught.
        EXPECT_EQ(completions, frame == 11 ? 1 : 0) << "frame " << frame + 1;
    }
}

// Two cycles of three frames go up to 9 and back down. The last write must be the exact start
// value, because an even number of yoyo cycles finishes on a backward one.
TEST_F(TweenTest, YoyoWithAnEvenCountEndsBackAtTheStart) {
    tweens.MoveY(target, 9, 3 * kFrameF).SetLoops(2, LoopType::Yoyo);
    Frames(6);
    EXPECT_EQ(target.transform().position().y, 0.0f);
    EXPECT_EQ(tweens.liveCount(), 0u);
}

TEST_F(TweenTest, IncrementalRotationKeepsTurningTheSameWay) {
    // Half a turn every six frames, endlessly: 30 degrees a frame, never turning back.
    tweens.LocalRotate(target, 180, 6 * kFrameF)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    float previous = target.transform().localRotation();
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        const float now = target.transform().localRotation();
        // Wrapping allows the stored angle to grow past a full turn or be reduced. A cycle played
        // backwards would show here as -30.
        EXPECT_NEAR(WrapAngle(now - previous), 30, 1e-2) << "frame " << frame;
        // Measures against the total turn as well, since small errors repeated at each cycle end
        // could pass the step check and still add up. Frame 60 stands for 1800 degrees, which is
        // five whole turns.
        EXPECT_NEAR(WrapAngle(now - 30.0f * static_cast<float>(frame)), 0, 1e-2)
            << "frame " << frame;
        previous = now;
    }
    EXPECT_EQ(tweens.liveCount(), 1u);
}

// The change of 2 is added once per cycle: 1 to 3, 3 to 5, 5 to 7. The tween thus ends at 7,
// although it was given 3 as its target.
TEST_F(TweenTest, IncrementalMoveAddsTheChangeEachCycle) {
    target.transform().SetPosition({1, 0, 0});
    tweens.MoveX(target, 3, 2 * kFrameF)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental)
        .OnComplete(CountCompletion());
    const float expected[] = {2, 3, 4, 5, 6, 7};
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        EXPECT_NEAR(target.transform().position().x, expected[frame], 1e-4)
            << "frame " << frame + 1;
    }
    EXPECT_EQ(completions, 1);
}

struct LoopCase {
    int count;
    LoopType type;
    // 0 marks a tween that does not complete, matching what FramesUntil returns when its limit
    // runs out.
    int completesOnFrame; // 4 frames a cycle
};

class LoopCount : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopCount, CompletesOnceAfterTheLastCycle) {
    const LoopCase& c = GetParam();
    Tween t = tweens.Float(nullptr, 0, 1, 4 * kFrameF, SetValue())
                  .SetLoops(c.count, c.type)
                  .OnComplete(CountCompletion());
    // The limit of 100 frames is well past the longest finite case, which takes 5 * 4 = 20 frames,
    // so a result of 0 can stand for endless.
    const int frame = FramesUntil([&] { return completions > 0; }, 100);
    EXPECT_EQ(frame, c.completesOnFrame);
    // Runs on after the completion so that a second one would be counted.
    Frames(20);
    EXPECT_EQ(completions, c.completesOnFrame ? 1 : 0);
    EXPECT_EQ(t.IsActive(), c.completesOnFrame == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, LoopCount,
    testing::Values(LoopCase{1, LoopType::Restart, 4}, LoopCase{2, LoopType::Restart, 8},
                    LoopCase{5, LoopType::Restart, 20}, LoopCase{3, LoopType::Yoyo, 12},
                    LoopCase{4, LoopType::Incremental, 16},
                    // 0 reads as one cycle, any negative as endless
                    LoopCase{0, LoopType::Restart, 4}, LoopCase{-1, LoopType::Restart, 0},
                    LoopCase{-1, LoopType::Yoyo, 0}, LoopCase{-7, LoopType::Incremental, 0}));

// Elapsed time in cycles is 0.4, 0.8, 1.2, 1.6 and 2.0, so the third frame shows 0.2 of the second
// cycle, which is 2. Dropping the remainder at the cycle end would stretch the tween from five
// frames to six.
TEST_F(TweenTest, TimeLeftAtTheEndOfACycleCarriesIntoTheNext) {
    // 2.5 frames a cycle: the third frame ends the first cycle half a frame early.
    tweens.Float(nullptr, 0, 10, 2.5f * kFrameF, SetValue())
        .SetEase(Ease::Linear)
        .SetLoops(2)
        .OnComplete(CountCompletion());
    const float expected[] = {4, 8, 2, 6, 10};
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1);
        EXPECT_NEAR(value, expected[frame], 1e-3) << "frame " << frame + 1;
    }
    EXPECT_EQ(completions, 1);
}

struct LongFrameCase {
    LoopType type;
    int loops;
    float expected;
};

class LongFrame : public TweenTest, public testing::WithParamInterface<LongFrameCase> {};

// Three whole cycles pass and the fourth is 0.2 done. Restart shows 2, yoyo is on a backward cycle
// and shows 10 - 2 = 8, and incremental adds three full changes for 30 + 2 = 32.
TEST_P(LongFrame, OneFrameCanCrossSeveralCycles) {
    // 0.32 s over 0.1 s cycles ends 0.02 s into the fourth cycle.
    tweens.Float(nullptr, 0, 10, 0.1f, SetValue())
        .SetEase(Ease::Linear)
        .SetLoops(GetParam().loops, GetParam().type)
        .OnComplete(CountCompletion());
    Frames(1, 0.32);
    EXPECT_NEAR(value, GetParam().expected, 1e-3);
    EXPECT_EQ(completions, 0);
    // The total becomes 0.52 s, just past the 0.5 s that five cycles take, so the finite cases
    // complete here and the endless ones do not.
    Frames(1, 0.2);
    EXPECT_EQ(completions, GetParam().loops > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, LongFrame,
                         testing::Values(LongFrameCase{LoopType::Restart, 5, 2},
                                         LongFrameCase{LoopType::Yoyo, 5, 8},
                                         LongFrameCase{LoopType::Incremental, 5, 32},
                                         LongFrameCase{LoopType::Restart, -1, 2},
                                         LongFrameCase{LoopType::Yoyo, -1, 8},
                                         LongFrameCase{LoopType::Incremental, -1, 32}));

// --- Timing ----------------------------------------------------------------------------------

struct DurationCase {
    double frame;
    float duration;
    int frames;
};

class Duration : public TweenTest, public testing::WithParamInterface<DurationCase> {};

// A duration that falls between frames ends on the next one: 0.51 s at 60 fps is 30.6 frames, so
// 31. This row also limits how much slack may be given to rounding, since frame 30 at 0.5 s must
// not end it.
TEST_P(Duration, EndsOnTheFrameThatReachesIt) {
    const DurationCase& c = GetParam();
    tweens.Float(nullptr, 0, 1, c.duration, SetValue()).OnComplete(CountCompletion());
    EXPECT_EQ(FramesUntil([&] { return completions > 0; }, 1000, c.frame), c.frames);
    EXPECT_EQ(value, 1.0f);
}

// Summed float frame times fall a hair short of some round durations (at 50 fps, 25 frames
// come to less than 0.5f): those must still end on the frame that reaches them.
INSTANTIATE_TEST_SUITE_P(
    Tween, Duration,
    testing::Values(DurationCase{1.0 / 60, 0.5f, 30}, DurationCase{1.0 / 60, 0.1f, 6},
                    DurationCase{1.0 / 60, 1.2f, 72}, DurationCase{1.0 / 50, 0.5f, 25},
                    DurationCase{1.0 / 50, 1.2f, 60}, DurationCase{1.0 / 90, 0.3f, 27},
                    DurationCase{1.0 / 60, 0.51f, 31}));

// Endless looping is requested on purpose: cycles of no length use up no time, so stepping through
// them would not finish. The tween must end after one update regardless.
TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateWithTheEndValue) {
    tweens.Float(nullptr, 3, 5, 0, SetValue()).SetLoops(-1).OnComplete(CountCompletion());
    // Nothing may complete while the tween is being made, or a callback attached afterwards
    // through the chain would be missed.
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.liveCount(), 0u);
}

struct ScaleCase {
    float timeScale;
    float expected; // after 4 frames of a 12-frame linear tween from 0 to 12
};

class TimeScale : public TweenTest, public testing::WithParamInterface<ScaleCase> {};

// Four frames at half speed amount to two frames of tween time, so the value is 2 out of 12; at
// scale 0 it stays at 0.
TEST_P(TimeScale, TweensRunOnScaledTime) {
    scene.time.SetTimeScale(GetParam().timeScale);
    tweens.Float(nullptr, 0, 12, 12 * kFrameF, SetValue()).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(value, GetParam().expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Tween, TimeScale,
                         testing::Values(ScaleCase{1, 4}, ScaleCase{0.5f, 2}, ScaleCase{2, 8},
                                         ScaleCase{0, 0}));

TEST_F(TweenTest, TimeScaleZeroFreezesEverythingUntilTimeRunsAgain) {
    tweens.MoveX(target, 12, 12 * kFrameF).SetEase(Ease::Linear).OnComplete(CountCompletion());
    tweens.Float(nullptr, 0, 1, 0, SetValue()).OnComplete(CountCompletion());
    Frames(3);
    EXPECT_EQ(completions, 1); // the zero-length one
    const float x = target.transform().position().x;

    scene.time.SetTimeScale(0);
    // Even a tween of no length must wait for time to pass. It stays live through the pause, which
    // with the move makes the two counted below.
    tweens.Float(nullptr, 0, 1, 0, SetValue()).OnComplete(CountCompletion());
    // Something else moving the object while paused is not overwritten by the tween.
    target.transform().SetPosition({-50, 0, 0});
    Frames(120);
    EXPECT_EQ(target.transform().position().x, -50.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.liveCount(), 2u);

    scene.time.SetTimeScale(1);
    Frames(1);
    // The move works out its position from its own start and elapsed time, so it resumes one frame
    // further on from x and ignores the -50 written during the pause.
    EXPECT_NEAR(target.transform().position().x, x + 1, 1e-4);
    // The second completion belongs to the zero-length tween made while paused; the move still has
    // frames to go.
    EXPECT_EQ(completions, 2);
}

// --- Handles -------------------------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
    Tween t = tweens.MoveX(target, 10, 4 * kFrameF).OnComplete(CountCompletion());
    Frames(2);
    const float x = target.transform().position().x;
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.liveCount(), 0u);
    // Killing twice, or through a handle that was not given a tween, must do nothing.
    t.Kill();
    Tween().Kill();
    Frames(10);
    // Exact equality shows that the kill neither jumps to the end value nor lets another step
    // through.
    EXPECT_EQ(target.transform().position().x, x);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, HandleOfAFinishedTweenTouchesNothingElse) {
    Tween done = tweens.Float(nullptr, 0, 1, kFrameF, SetValue());
    Frames(1);
    ASSERT_FALSE(done.IsActive());

    // The new tween may take the finished one's place; the old handle must not reach it.
    float other = 0;
    Tween next = tweens.Float(nullptr, 0, 8, 4 * kFrameF, [&](float v) { other = v; })
                     .SetEase(Ease::Linear)
                     .OnComplete(CountCompletion());
    // Each call would leave a trace if it reached the new tween: InQuad would read 0.5 on its
    // first frame instead of 2, endless loops would stop it completing, and the replaced callback
    // would report a failure.
    done.SetEase(Ease::InQuad).SetLoops(-1).OnComplete([] {
        ADD_FAILURE() << "stale completion ran";
    });
    done.Kill();
    EXPECT_FALSE(done.IsActive());
    EXPECT_TRUE(next.IsActive());
    Frames(1);
    EXPECT_NEAR(other, 2, 1e-4);
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(next.IsActive());
}

// A handle does not own its tween: overwriting the only handle must not stop the first tween, so
// both reach their ends and both completions are counted.
TEST_F(TweenTest, NewTweenInAHandleLeavesTheOldOneRunning) {
    float a = 0, b = 0;
    Tween handle = tweens.Float(nullptr, 0, 1, 2 * kFrameF, [&](float v) { a = v; })
                       .OnComplete(CountCompletion());
    handle = tweens.Float(nullptr, 0, 2, 2 * kFrameF, [&](float v) { b = v; })
                 .OnComplete(CountCompletion());
    Frames(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(completions, 2);
}

// The inner scene takes its tween system with it at the end of the block. The handle must notice
// this before using it, and the setters must still return something that can be chained on.
TEST_F(TweenTest, HandleOutlivingItsSceneReadsInactive) {
    Tween t;
    {
        Scene other;
        t = other.System<Tweens>().Float(nullptr, 0, 1, 1, [](float) {});
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.SetEase(Ease::Linear).OnComplete([] {});
}

TEST_F(TweenTest, HandlesFollowTheirTweensThroughChurn) {
    // Random makes and kills over many frames; each handle must keep answering for its own
    // tween only, whatever the reuse of places inside the system.
    struct Tracked {
        Tween handle;
        // A hand-kept model of the tween's life, lowered once per frame and compared with what the
        // handle reports.
        int remainingFrames;
        bool killed = false;
    };
    std::vector<Tracked> all;
    // The fixed seed makes every run produce the same sequence of makes and kills, so a failing
    // frame number can be reproduced.
    std::mt19937 rng(7);
    for (int frame = 0; frame < 300; ++frame) {
        const int makes = static_cast<int>(rng() % 4);
        for (int i = 0; i < makes; ++i) {
            const int frames = 1 + static_cast<int>(rng() % 6);
            all.push_back(
                {tweens.Float(nullptr, 0, 1, static_cast<float>(frames) * kFrameF, [](float) {}),
                 frames});
        }
        for (int i = 0; i < 2 && !all.empty(); ++i) {
            // The reference into the vector stays valid because this frame's additions were all
            // pushed earlier; pushing while it is held could move the elements.
            Tracked& victim = all[rng() % all.size()];
            victim.handle.Kill(); // often already finished or killed: must do nothing then
            victim.killed = true;
        }
        scene.RunFrame(kFrame);
        std::size_t expectedLive = 0;
        for (Tracked& t : all) {
            // Tweens are made before the frame runs, so their first step falls in that same frame
            // and a one-frame tween is already finished at its first check.
            t.remainingFrames -= 1;
            const bool live = !t.killed && t.remainingFrames > 0;
            ASSERT_EQ(t.handle.IsActive(), live) << "frame " << frame;
            expectedLive += live ? 1 : 0;
        }
        // The total catches what the single handles cannot show, such as a finished tween that is
        // still being counted.
        ASSERT_EQ(tweens.liveCount(), expectedLive) << "frame " << frame;
    }
}

// --- Completions and chains ----------------------------------------------------------------

TEST_F(TweenTest, CompletionChainsTheNextTweenFromTheNextFrame) {
    // Declared before the tween because the completion captures it by reference; it has been
    // assigned by the time the first frame runs.
    Tween jump;
    std::vector<float> heights;
    jump = tweens.MoveY(target, 10, 3 * kFrameF).SetEase(Ease::Linear).OnComplete([&] {
        // Its own tween is already over by the time the completion runs.
        EXPECT_FALSE(jump.IsActive());
        jump.Kill();
        jump = tweens.MoveY(target, 4, 3 * kFrameF)
                   .SetEase(Ease::Linear)
                   .OnComplete(CountCompletion());
    });
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        heights.push_back(target.transform().position().y);
    }
    // The second tween starts from the exact end of the first and does not move on the frame
    // it was made.
    const std::vector<float> expected = {10.0f / 3, 20.0f / 3, 10, 8, 6, 4};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(heights[i], expected[i], 1e-4) << "frame " << i + 1;
    EXPECT_EQ(target.transform().position().y, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(jump.IsActive());
}

// The first tween ends on frame 1, before the one made after it has had its step. The kill must
// take effect within that same pass: with the default easing, a single step of the victim would
// leave 0.4375 in later.
TEST_F(TweenTest, CompletionMayKillATweenStillToBeStepped) {
    float later = 0;
    Tween victim;
    tweens.Float(nullptr, 0, 1, kFrameF, SetValue()).OnComplete([&] { victim.Kill(); });
    victim = tweens.Float(nullptr, 0, 1, 4 * kFrameF, [&](float v) { later = v; })
                 .OnComplete(CountCompletion());
    Frames(6);
    EXPECT_EQ(later, 0.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.liveCount(), 0u);
}

// The first call delivers the end value of a zero-length tween, with its completion due right
// after. Killing the tween from inside the setter must cancel that completion and any further
// call.
TEST_F(TweenTest, SetterMayKillItsOwnTween) {
    Tween self;
    int calls = 0;
    self = tweens
               .Float(nullptr, 0, 1, 0,
                      [&](float) {
                          ++calls;
                          self.Kill();
                      })
               .OnComplete(CountCompletion());
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweensMadeDuringStepsAndCallbacksGrowTheSystemSafely) {
    // Each completion makes two more tweens while the system is being stepped, so the storage
    // grows under running callbacks; address sanitizer builds catch a callback that moved.
    std::function<void(int)> spawn = [&](int depth) {
        // depth is captured by value because the spawn call has returned by the time the
        // completion runs. spawn itself can be captured by reference, since it lives until the
        // test ends.
        tweens.Float(nullptr, 0, 1, kFrameF, [](float) {}).OnComplete([&, depth] {
            ++completions;
            if (depth < 8) {
                spawn(depth + 1);
                spawn(depth + 1);
            }
        });
    };
    spawn(0);
    // Made on one frame, stepped and completed on the next: one generation a frame.
    Frames(40);
    // Depths 0 to 8 give nine generations that double each time: 1 + 2 + 4 + ... + 256 = 511.
    EXPECT_EQ(completions, (1 << 9) - 1);
    EXPECT_EQ(tweens.liveCount(), 0u);
}

// Starts one tween from its first update and none after that. Both pointers must be set before the
// first frame, because Update uses them without a check.
class Starter : public Component {
public:
    Tweens* tweens = nullptr;
    float* value = nullptr;
    bool started = false;

    void Update() override {
        if (!started) {
            started = true;
            // Copies the pointer into the setter, so the callback does not depend on the component
            // still existing.
            tweens->Float(nullptr, 0, 4, 4 * kFrameF, [v = value](float x) { *v = x; })
                .SetEase(Ease::Linear);
        }
    }
};

TEST_F(TweenTest, TweenMadeInAComponentUpdateMovesThatSameFrame) {
    auto& starter = target.AddComponent<Starter>();
    starter.tweens = &tweens;
    starter.value = &value;
    Frames(1);
    // A quarter of the way to 4 after a single frame means that tweens are stepped after component
    // updates. Tweens made in a completion differ: they wait for the next frame.
    EXPECT_NEAR(value, 1, 1e-4);
}

// --- Targets -------------------------------------------------------------------------------

TEST_F(TweenTest, InactiveTargetKeepsMoving) {
    target.SetActive(false);
    tweens.MoveX(target, 8, 4 * kFrameF).SetEase(Ease::Linear).OnComplete(CountCompletion());
    Frames(4);
    EXPECT_EQ(target.transform().position().x, 8.0f);
    EXPECT_EQ(completions, 1);
}

class DestroyedTarget : public TweenTest, public testing::WithParamInterface<bool> {};

// The first two tweens belong to the doomed object, one through its transform and one by being
// given it as owner. The third has no owner and shows that the system keeps running for others.
TEST_P(DestroyedTarget, KillsItsTweensSilently) {
    const bool immediate = GetParam();
    SceneObject& doomed = scene.CreateObject("doomed");
    tweens.Move(doomed, {5, 5, 0}, 4 * kFrameF).OnComplete(CountCompletion());
    tweens.Float(&doomed, 0, 1, 4 * kFrameF, SetValue()).OnComplete(CountCompletion());
    tweens.Float(nullptr, 0, 1, 4 * kFrameF, [](float) {}).OnComplete(CountCompletion());
    Frames(1);
    const float seen = value;
    if (immediate)
        scene.DestroyNow(doomed);
    else
        scene.Destroy(doomed);
    Frames(1);
    // A deferred destroy lets the tweens step once more in the object's last frame.
    if (immediate)
        EXPECT_EQ(value, seen);
    else
        EXPECT_GT(value, seen);
    // After an immediate destroy only the ownerless tween is left. After a deferred one all three
    // still count when this frame returns, and the owned ones are gone by the later check.
    EXPECT_EQ(tweens.liveCount(), immediate ? 1u : 3u);
    Frames(4);
    EXPECT_EQ(completions, 1); // only the tween without an owner
    EXPECT_EQ(tweens.liveCount(), 0u);
    // The owned tween would have reached 1 on its fourth frame, so staying below 1 after six
    // frames shows that it was stopped and not finished off.
    EXPECT_LT(value, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Tween, DestroyedTarget, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Immediate" : "EndOfFrame");
                         });

TEST_F(TweenTest, KillAllStopsOnlyThatObjectsTweens) {
    SceneObject& other = scene.CreateObject("other");
    tweens.MoveX(target, 8, 4 * kFrameF).OnComplete(CountCompletion());
    tweens.ScaleY(target, 2, 4 * kFrameF).OnComplete(CountCompletion());
    tweens.Float(&target, 0, 1, 4 * kFrameF, SetValue()).OnComplete(CountCompletion());
    tweens.MoveX(other, 8, 4 * kFrameF).OnComplete(CountCompletion());
    // The result is the number of tweens actually stopped. It includes the plain float tween that
    // only names the target as its owner, and a second call finds nothing left to stop.
    EXPECT_EQ(tweens.KillAll(target), 3);
    EXPECT_EQ(tweens.KillAll(target), 0);
    Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other.transform().position().x, 8.0f);
    EXPECT_EQ(target.transform().position().x, 0.0f);
}

TEST_F(TweenTest, KillAllInACompletionReachesTweensMadeThisFrame) {
    // Starts at -1 so that a completion that did not run can be told apart from one that found
    // nothing to kill.
    int killed = -1;
    tweens.Float(nullptr, 0, 1, kFrameF, SetValue()).OnComplete([&] {
        tweens.MoveX(target, 8, kFrameF).OnComplete(CountCompletion());
        // The move was made moments earlier, during the same stepping pass, and has not taken a
        // step yet. It must still be found, or it would carry the target to 8 on the next frame.
        killed = tweens.KillAll(target);
    });
    Frames(3);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(target.transform().position().x, 0.0f);
}

} // namespace
