/*
 * Checks the frame loop that the platform base class shares between backends, using a scripted
 * backend that logs the calls made to it and moves its own clock. A component in the scene writes
 * to the same log, so a single list shows where the scene's update falls among the backend's
 * calls. The remaining tests vary the step, the kind of clock and the moment of quitting, then
 * look at how many frames were run.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudio.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Notes where the scene's frame falls among the backend's calls.
class UpdateNote : public Component {
public:
    // Not owned, and dereferenced without a check, so it must be set before the first frame runs.
    Calls* calls = nullptr;
    void Update() override { calls->push_back("update"); }
};

// A backend that writes down every call the frame makes of it, on a clock it is told.
class ScriptedBackend : public Platform {
public:
    explicit ScriptedBackend(Scene& scene) : Platform(scene), audio_(scene.time) {
        scene.System<Input>();
    }

    double BeginFrame() override {
        calls.push_back("begin");
        // The clock moves only here, by one step per frame, so a run measured by Now() ends after
        // a predictable number of frames.
        clock += step;
        return step;
    }
    void Present() override { calls.push_back("present"); }
    void EndFrame() override {
        calls.push_back("end");
        // The frame being ended is not yet in framesRun(), hence the + 1: with quitAfter at 3, the
        // third frame sees 2 + 1 and raises the flag.
        if (quitAfter && framesRun() + 1 >= *quitAfter)
            quit = true;
    }
    AudioBackend& audio() const override { return audio_; }
    int screenWidth() const override { return 640; }
    int screenHeight() const override { return 960; }
    double Now() const override { return clock; }
    // Zero tells the base class that there is no fixed step, which makes RunFor go by Now()
    // instead of a frame count worked out beforehand.
    double fixedStep() const override { return fixed ? step : 0; }
    bool quitRequested() const override { return quit; }

    Calls calls;
    double step = 0.25;
    double clock = 0;
    bool fixed = true;
    bool quit = false;
    std::optional<long long> quitAfter;

private:
    // Mutable because audio() is const yet hands out a non-const reference.
    mutable HeadlessAudio audio_;
};

class PlatformFrames : public testing::Test {
protected:
    PlatformFrames() {
        // Done in the constructor body, when both members exist and the address of the log is
        // valid.
        scene.CreateObject("note").AddComponent<UpdateNote>().calls = &platform.calls;
    }

    Scene scene;
    ScriptedBackend platform{scene};
};

TEST_F(PlatformFrames, RunsEveryFrameInTheSameOrder) {
    std::vector<double> heard;
    platform.SetFrameListener([&](double step) {
        heard.push_back(step);
        platform.calls.push_back("listener");
    });
    platform.RunFrame();
    EXPECT_EQ(platform.calls, (Calls{"begin", "listener", "update", "present", "end"}));
    EXPECT_EQ(heard, std::vector<double>{0.25});
    EXPECT_EQ(platform.framesRun(), 1);
    EXPECT_DOUBLE_EQ(platform.frameStep(), 0.25);
    EXPECT_DOUBLE_EQ(scene.time.realTime(), 0.25);
}

TEST_F(PlatformFrames, AGivenStepTakesThePlaceOfTheBackendsOwn) {
    // BeginFrame is still called, but the 0.25 it returns gives way to 0.1 in both the frame step
    // and the scene's time. With no listener set, the log simply lacks that entry.
    platform.RunFrame(0.1);
    EXPECT_EQ(platform.calls, (Calls{"begin", "update", "present", "end"}));
    EXPECT_DOUBLE_EQ(platform.frameStep(), 0.1);
    EXPECT_DOUBLE_EQ(scene.time.realTime(), 0.1);
}

TEST_F(PlatformFrames, RunsForWholeFixedStepsOrForTheRealTimeOnItsClock) {
    struct Case {
        const char* name;
        bool fixed;
        double step;
        double seconds;
        long long frames;
    };
    const Case cases[] = {
        {"fixed, whole", true, 0.25, 1.0, 4},
        {"fixed, a part more", true, 0.25, 1.1, 5},
        {"fixed, nothing", true, 0.25, 0, 0},
        {"real time", false, 0.3, 1.0, 4}, // 0.3, 0.6, 0.9 are short of it, 1.2 is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and backend per case start the frame count at 0; the scene comes first so
        // that it outlives the backend holding on to it.
        Scene own;
        ScriptedBackend backend(own);
        backend.fixed = c.fixed;
        backend.step = c.step;
        backend.RunFor(c.seconds);
        EXPECT_EQ(backend.framesRun(), c.frames);
    }
}

TEST_F(PlatformFrames, StopsWhenThePlayerQuits) {
    platform.quitAfter = 3;
    platform.RunFrames(10);
    EXPECT_EQ(platform.framesRun(), 3);
    // The quit flag stays up, so neither of these calls runs another frame.
    platform.RunUntilQuit();
    platform.RunFor(5);
    EXPECT_EQ(platform.framesRun(), 3);
}

// Rounds up to whole steps: 0.51 / 0.25 is 2.04 and gives 3, while 1 s in sixtieths stays at
// exactly 60. A step of 0 gives 0 frames instead of a division by zero.
TEST(PlatformFramesFor, CountsWholeFramesCoveringTheTime) {
    struct Case {
        double seconds;
        double step;
        long long frames;
    };
    const Case cases[] = {
        {1, 1.0 / 60, 60}, {0.01, 1.0 / 60, 1}, {0.5, 0.25, 2},   {0.51, 0.25, 3},
        {-1, 0.25, 0},     {1, 0, 0},           {0, 1.0 / 60, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::FramesFor(c.seconds, c.step), c.frames)
            << c.seconds << " s in steps of " << c.step;
}

} // namespace
} // namespace engine
