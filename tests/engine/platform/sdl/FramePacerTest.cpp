#include "engine/platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double kPeriod = 1.0 / 60;

TEST(FramePacer, UnsetRatesMeanSixty) {
    EXPECT_DOUBLE_EQ(FramePacer::PeriodOf(-1), kPeriod);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodOf(0), kPeriod);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodOf(30), 1.0 / 30);
}

// Frames finish at `now`; the pacer says how long to sleep so the next starts on the grid.
TEST(FramePacer, KeepsFramesOnAFixedGrid) {
    FramePacer pacer;
    const struct {
        double now;
        double wait;
    } frames[] = {
        {10.000, kPeriod},                           // the first frame starts the grid
        {10.000 + kPeriod + 0.004, kPeriod - 0.004}, // woke a little late: the grid holds
        {10.000 + 2 * kPeriod + 0.010, kPeriod - 0.010},
        {10.000 + 4 * kPeriod - 0.001, 0.001}, // a slow frame, still within a period
    };
    for (const auto& f : frames)
        EXPECT_NEAR(pacer.Wait(f.now, 60), f.wait, 1e-9) << f.now;
}

TEST(FramePacer, AFrameMoreThanAPeriodLateStartsANewGridRatherThanRushing) {
    FramePacer pacer;
    pacer.Wait(0, 60);
    EXPECT_NEAR(pacer.Wait(0.5, 60), kPeriod, 1e-9);
    EXPECT_NEAR(pacer.Wait(0.5 + kPeriod, 60), kPeriod, 1e-9);
}

TEST(FramePacer, FollowsTheTargetRate) {
    FramePacer pacer;
    pacer.Wait(0, 30);
    EXPECT_NEAR(pacer.Wait(0.01, 30), 2.0 / 30 - 0.01, 1e-9);
}

TEST(FramePacer, TrustedVsyncWaitsForNothing) {
    FramePacer pacer;
    pacer.SetVsync(true);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(pacer.Wait(i * kPeriod, 60), 0);
    EXPECT_TRUE(pacer.vsync());
}

TEST(FramePacer, FallsBackToTheTimerWhenPresentsStopWaiting) {
    FramePacer pacer;
    pacer.SetVsync(true);
    double now = 0;
    // Early frames broken by a proper one do not add up.
    for (int i = 0; i < FramePacer::kEarlyFramesToDistrust - 1; ++i)
        EXPECT_EQ(pacer.Wait(now += 0.001, 60), 0);
    EXPECT_EQ(pacer.Wait(now += kPeriod, 60), 0);
    for (int i = 0; i < FramePacer::kEarlyFramesToDistrust - 1; ++i)
        EXPECT_EQ(pacer.Wait(now += 0.001, 60), 0);
    EXPECT_TRUE(pacer.vsync());
    EXPECT_NEAR(pacer.Wait(now += 0.001, 60), kPeriod, 1e-9);
    EXPECT_FALSE(pacer.vsync());
    // Slept the period, then worked 2 ms.
    EXPECT_NEAR(pacer.Wait(now += kPeriod + 0.002, 60), kPeriod - 0.002, 1e-9);
}

} // namespace
TEST(FramePacer, AFrameNotPresentedWaitsOnTheDisplaysRhythmWithoutLosingTrustInVsync) {
    FramePacer pacer;
    pacer.SetVsync(true);
    EXPECT_EQ(pacer.Wait(1.0, 60), 0); // presented at 1 s
    // Nothing new to show, 1 ms of work: the next frame is due a period after that present.
    double now = 1.001;
    for (int i = 1; i <= 2 * FramePacer::kEarlyFramesToDistrust; ++i) {
        const double wait = pacer.Wait(now, 60, false);
        EXPECT_NEAR(now + wait, 1.0 + i * kPeriod, 1e-9) << i;
        now += wait + 0.001;
    }
    EXPECT_TRUE(pacer.vsync());
    // Presenting again waits for the display as before.
    EXPECT_EQ(pacer.Wait(now + kPeriod, 60), 0);
    EXPECT_TRUE(pacer.vsync());
}

} // namespace engine
