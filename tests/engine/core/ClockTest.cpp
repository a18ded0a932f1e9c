/*
 * Checks how a scene turns frame durations into game time, real time and fixed steps, and how
 * delayed calls and routines wait on those clocks. Scaled time drives the fixed steps and the
 * delayed calls, while routines count real time and so keep going at time scale 0. Time moves only
 * through RunFrame, so waits are expressed as frame counts. A separate test covers the seeded
 * random numbers.
 */
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::Component;
using engine::Scene;
using engine::SceneObject;

constexpr double kFrame = 1.0 / 60.0;

class Counter : public Component {
public:
    int fixedSteps = 0;
    int rings = 0;
    void OnFixedStep() override { ++fixedSteps; }
    void Ring() { ++rings; }
};

// Sixty calls at the default dt add up to one real second, which is how the tests below turn
// seconds into frames.
void RunFrames(Scene& s, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i)
        s.RunFrame(dt);
}

// The fixedSteps field is the total over all the frames, while delta is the scaled length of the
// last frame alone.
struct StepCase {
    float timeScale;
    double frame;
    int frames;
    int fixedSteps;
    float delta;
};

class FixedSteps : public testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, FollowScaledTime) {
    const StepCase& c = GetParam();
    Scene scene;
    auto& counter = scene.CreateObject("o").AddComponent<Counter>();
    scene.time.SetTimeScale(0);
    scene.RunFrame(kFrame); // starts the counter without owing any scaled time
    scene.time.SetTimeScale(c.timeScale);
    RunFrames(scene, c.frames, c.frame);
    EXPECT_EQ(counter.fixedSteps, c.fixedSteps);
    EXPECT_FLOAT_EQ(scene.time.frameTime(), c.delta);
}

// The expected counts correspond to a 0.02 s step: 6 frames are 0.1 s and give 5 steps, while 5
// frames are 0.083 s and give 4. The cap on a long frame applies before scaling, so at scale 2 a
// one-second frame becomes 2/3 s and gives 33 steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedSteps,
    testing::Values(StepCase{1, kFrame, 60, 50, 1.0f / 60}, // five steps every six frames
                    StepCase{1, kFrame, 6, 5, 1.0f / 60}, StepCase{1, kFrame, 5, 4, 1.0f / 60},
                    StepCase{0.5f, kFrame, 60, 25, 0.5f / 60}, StepCase{0, kFrame, 60, 0, 0},
                    // a one-second hitch counts as a third of a second
                    StepCase{1, 1.0, 1, 16, 1.0f / 3}, StepCase{2, 1.0, 1, 33, 2.0f / 3}));

TEST(Clocks, GameClockIsScaledRealClockIsNot) {
    Scene scene;
    RunFrames(scene, 60);
    scene.time.SetTimeScale(0);
    RunFrames(scene, 30);
    EXPECT_NEAR(scene.time.time(), 1.0, 1e-9);
    EXPECT_NEAR(scene.time.realTime(), 1.5, 1e-9);
    EXPECT_EQ(scene.time.frameCount(), 90);
}

TEST(RandomNumbers, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Two seeds may agree on a single draw, so one difference anywhere in the hundred is
        // enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3) << "the top of an int range is excluded";
        seen.insert(v);
        const float f = a.Range(0.25f, 0.75f);
        EXPECT_GE(f, 0.25f);
        EXPECT_LE(f, 0.75f);
    }
    // Five distinct values within the bounds mean that -2, -1, 0, 1 and 2 all came up, the low end
    // included.
    EXPECT_EQ(seen.size(), 5u);
    // An empty int range yields its low end, even though the top is normally excluded.
    EXPECT_EQ(a.Range(4, 4), 4);
    EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
}

class DelayedCalls : public testing::Test {
protected:
    void SetUp() override {
        // CallLater with only a name looks the operation up here, so registration has to come
        // before such a call. Names passed with their own callback, such as "Other" and "Chain",
        // need no entry.
        scene.operations().Add<Counter>("Ring", &Counter::Ring);
        counter = &scene.CreateObject("o").AddComponent<Counter>();
    }
    Scene scene;
    // Owned by the scene, so it dangles once the object has been destroyed.
    Counter* counter = nullptr;
};

TEST_F(DelayedCalls, FireWhenDueOnTheGameClock) {
    counter->CallLater("Ring", 2.0f);
    // 119 frames are 1.983 s, just short of the delay; the next frame reaches 2 s.
    RunFrames(scene, 119);
    EXPECT_EQ(counter->rings, 0);
    EXPECT_TRUE(counter->IsCallPending("Ring"));
    scene.RunFrame(kFrame);
    EXPECT_EQ(counter->rings, 1);
    EXPECT_FALSE(counter->IsCallPending("Ring"));
}

TEST_F(DelayedCalls, CancelAndRearmByName) {
    int other = 0;
    counter->CallLater("Ring", 0.5f);
    // A second call under the same name does not replace the first, so CancelCall has two to
    // remove.
    counter->CallLater("Ring", 0.6f);
    counter->CallLater("Other", 0.5f, [&] { ++other; });
    counter->CancelCall("Ring");
    EXPECT_FALSE(counter->IsCallPending("Ring"));
    counter->CallLater("Ring", 1.0f);
    RunFrames(scene, 60);
    EXPECT_EQ(counter->rings, 1) << "both cancelled calls are gone, the re-armed one ran";
    EXPECT_EQ(other, 1);
}

TEST_F(DelayedCalls, FrozenAtTimeScaleZeroAndRunningWhileInactive) {
    counter->CallLater("Ring", 0.5f);
    scene.time.SetTimeScale(0);
    RunFrames(scene, 120);
    EXPECT_EQ(counter->rings, 0);
    scene.time.SetTimeScale(1);
    // Unlike a routine, a delayed call survives deactivation of its object. The 30 frames that
    // follow supply the full 0.5 s, since none passed at scale 0.
    counter->sceneObject().SetActive(false);
    RunFrames(scene, 30);
    EXPECT_EQ(counter->rings, 1);
}

TEST_F(DelayedCalls, CallMadeByACallWaitsForTheNextFrameAndDestroyCancels) {
    // The inner call is already due when it is made, yet it is held to the next frame, so a call
    // that re-arms itself with no delay cannot loop within one frame.
    counter->CallLater("Chain", 0.0f, [&] { counter->CallLater("Ring", 0.0f); });
    scene.RunFrame(kFrame);
    EXPECT_EQ(counter->rings, 0);
    scene.RunFrame(kFrame);
    EXPECT_EQ(counter->rings, 1);

    counter->CallLater("Ring", 0.1f);
    scene.Destroy(counter->sceneObject());
    RunFrames(scene, 30); // would touch freed memory if the call survived
    EXPECT_EQ(scene.scheduler.pendingCalls(), 0u);
}

TEST_F(DelayedCalls, CallLaterByNameNeedsARegisteredOperation) {
    EXPECT_THROW(counter->CallLater("Missing", 1.0f), std::logic_error);
}

TEST(Routines, WaitInRealTimeAndStopWhenDeactivated) {
    Scene scene;
    auto& c = scene.CreateObject("o").AddComponent<Counter>();
    int ticks = 0;
    // The returned value is the wait before the next run: ticks come at 0.5, 1.0 and 1.5 s, three
    // in 90 frames.
    c.StartSteppedRoutine(0.5f, [&]() -> std::optional<float> {
        ++ticks;
        return 0.5f;
    });
    scene.time.SetTimeScale(0);
    RunFrames(scene, 90);
    EXPECT_EQ(ticks, 3) << "time scale 0 does not hold up real time";
    // Deactivation ends the routine for good; activating the object again does not resume it.
    c.sceneObject().SetActive(false);
    c.sceneObject().SetActive(true);
    RunFrames(scene, 90);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(scene.scheduler.liveRoutines(), 0u);

    bool once = false;
    const auto id = c.StartRoutine(1.0f, [&] { once = true; });
    c.StopRoutine(id);
    RunFrames(scene, 90);
    EXPECT_FALSE(once);
}

} // namespace
