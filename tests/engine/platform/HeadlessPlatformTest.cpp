/*
 * Runs a scene on the headless platform, where a frame lasts a sixtieth of a second, and checks
 * what the scene sees as a result. The fixture joins a scene, a platform built on it and a
 * component that counts its callbacks, so a test can run frames and compare the platform's count,
 * the scene's clock and the component's calls. The later tests use the same pair to check the
 * screen size, the recorded sound events and scripted input. Two value-parameterised suites cover
 * run lengths and the conversion from seconds to frames.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudio.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace engine {
namespace {

class StepCounter : public Component {
public:
    int fixedSteps = 0;
    int updates = 0;
    void OnFixedStep() override { ++fixedSteps; }
    void Update() override { ++updates; }
};

class HeadlessFixture : public testing::Test {
protected:
    // Declared first because the platform and the counter are both initialised from it, and
    // members are built in declaration order and destroyed in reverse.
    Scene scene;
    HeadlessPlatform platform{scene};
    StepCounter& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
};

// A run length and what it must produce. Fixed steps come 50 to the second against 60 frames, so
// 0.1 s gives 6 frames but 5 steps, and a single frame of about 0.0167 s gives none because 0.02 s
// has not yet passed.
struct RunCase {
    double seconds;
    long long frames;
    int fixedSteps;
    double tolerance; // doubles summing 1/60 over many frames round a little
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase; without it a failing case is printed as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

// Adds only the parameter interface, since the fixture already derives from testing::Test and
// TestWithParam would bring in a second copy of that base.
class HeadlessRuns : public HeadlessFixture, public testing::WithParamInterface<RunCase> {};

TEST_P(HeadlessRuns, ExactFramesOfASixtiethAddUpWithoutDrift) {
    const RunCase& c = GetParam();
    platform.RunFor(c.seconds);
    EXPECT_EQ(platform.framesRun(), c.frames);
    EXPECT_EQ(scene.time.frameCount(), c.frames);
    EXPECT_EQ(counter.updates, c.frames);
    EXPECT_EQ(counter.fixedSteps, c.fixedSteps);
    const double seconds = static_cast<double>(c.frames) / 60.0;
    EXPECT_NEAR(scene.time.time(), seconds, c.tolerance);
    EXPECT_NEAR(scene.time.realTime(), seconds, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessRuns,
                         testing::Values(RunCase{1, 60, 50, 1e-9}, RunCase{0.1, 6, 5, 1e-9},
                                         RunCase{1.0 / 60, 1, 0, 1e-9}, RunCase{10, 600, 500, 1e-9},
                                         // an hour of play, one step every 1.2 frames
                                         RunCase{3600, 216000, 180000, 1e-6}));

TEST_F(HeadlessFixture, RunFramesRunsExactlyThatMany) {
    platform.RunFrames(60);
    EXPECT_NEAR(scene.time.time(), 1.0, 1e-9);
    EXPECT_EQ(counter.fixedSteps, 50);
    EXPECT_FLOAT_EQ(scene.time.frameTime(), 1.0f / 60);
    platform.RunFrame();
    // Zero and negative counts run nothing, so the total stays at 60 + 1 = 61.
    platform.RunFrames(0);
    platform.RunFrames(-5);
    EXPECT_EQ(platform.framesRun(), 61);
}

struct FramesCase {
    double seconds;
    long long frames;
};

void PrintTo(const FramesCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class FramesFor : public testing::TestWithParam<FramesCase> {};

// A part of a frame counts as a whole one: 0.01 s needs 1 frame, and a microsecond over a sixtieth
// needs 2. Exact multiples must not gain a frame from rounding, and negative, NaN and infinite
// times give 0.
TEST_P(FramesFor, CoverTheTimeInWholeFrames) {
    EXPECT_EQ(HeadlessPlatform::FramesFor(GetParam().seconds), GetParam().frames);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Cases, FramesFor,
                         testing::Values(FramesCase{1, 60}, FramesCase{0.5, 30},
                                         FramesCase{1.0 / 60, 1}, FramesCase{0.01, 1},
                                         FramesCase{1.0 / 60 + 1e-6, 2}, FramesCase{0.1, 6},
                                         FramesCase{10, 600}, FramesCase{0, 0}, FramesCase{-1, 0},
                                         FramesCase{kNaN, 0}, FramesCase{kInf, 0}));

TEST_F(HeadlessFixture, CamerasSeeThePortraitScreen) {
    Camera& camera = scene.CreateObject("camera").AddComponent<Camera>();
    EXPECT_EQ(scene.System<Screen>().width(), 640);
    EXPECT_EQ(scene.System<Screen>().height(), 960);
    EXPECT_FLOAT_EQ(camera.pixelSize().x, 640);
    EXPECT_FLOAT_EQ(camera.pixelSize().y, 960);
}

TEST_F(HeadlessFixture, SoundGoesToTheRecordingBackend) {
    Audio& audio = scene.System<Audio>();
    EXPECT_EQ(audio.backend(), &platform.audio());
    auto& source = scene.CreateObject("hero").AddComponent<AudioSource>(audio.AddClip("hop", 0.5f));
    // Ten frames pass before the sound starts, so its play event is stamped frame 10; the 0.5 s
    // clip then lasts 30 frames and ends at frame 40.
    platform.RunFrames(10);
    source.Play();
    platform.RunFor(0.5);
    const auto& events = platform.audio().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(HeadlessAudio::Describe(events[0]), "frame 0: add clip hop");
    EXPECT_EQ(HeadlessAudio::Describe(events[1]), "frame 10: play hop on hero (volume 1)");
    EXPECT_EQ(HeadlessAudio::Describe(events[2]), "frame 40: end hop on hero (volume 1)");
}

// Hours of play make millions of sound events: the backend keeps the latest, never all.
TEST_F(HeadlessFixture, SoundEventsKeptAreBounded) {
    HeadlessAudio& audio = platform.audio();
    // Enough events to overflow the limit several times over, so the size checks below hold after
    // repeated trimming and not just after the first.
    const std::size_t made = 3 * HeadlessAudio::kKeptEvents + 7;
    std::size_t heard = 0;
    audio.SetListener([&heard](const AudioEvent&) { ++heard; });
    for (std::size_t i = 0; i < made; ++i)
        audio.PauseChanged(i % 2 == 0);
    EXPECT_EQ(heard, made) << "the live trace still hears every one";
    EXPECT_LE(audio.events().size(), HeadlessAudio::kKeptEvents);
    // The lower bound lets the backend drop old events in bulk, but not more than half of the
    // limit at once.
    EXPECT_GE(audio.events().size(), HeadlessAudio::kKeptEvents / 2);
    EXPECT_EQ(audio.events().back().kind, AudioEvent::Kind::Paused) << "the latest is kept";
}

TEST_F(HeadlessFixture, ScriptedInputReachesTheNextFrame) {
    platform.input().QueuePointerDown({320, 480});
    const Input& input = scene.System<Input>();
    // Queued input stays invisible until a frame runs, so a script can queue it at any point
    // between frames.
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    platform.RunFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.mousePosition().y, 480);
}

} // namespace
} // namespace engine
