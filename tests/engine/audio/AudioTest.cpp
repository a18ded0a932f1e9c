/*
 * Checks audio playback by driving a real Scene frame by frame and comparing two views of it: what
 * AudioSource and Audio report, and what the backend was told. AudioFixture supplies the scene,
 * its Audio system, a HeadlessAudio whose events can be read through log, and a one-second clip. A
 * typical test makes a source, calls Play, runs a fixed number of frames, then checks isPlaying,
 * time and the order of events. Parameterized suites run one body over a table of cases. Sources
 * that may have been destroyed are judged by the event record and playingCount alone, since their
 * references can no longer be used.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = AudioEvent::Kind;

// Sixty frames make one second, so expected frame numbers are the clip length times 60: 0.5 s ends
// on frame 30 when Play comes before the first frame.
constexpr double kFrame = 1.0 / 60.0;

// A scene whose sound goes to a recording backend, with one object holding a one-second clip.
class AudioFixture : public testing::Test {
protected:
    // SetBackend takes ownership, so log is only a borrowed pointer, fetched before the move
    // leaves backend null. The Clear at the end drops what adding the clip recorded, which lets
    // tests compare the whole list of events from an empty start.
    AudioFixture() {
        auto backend = std::make_unique<HeadlessAudio>(scene.time);
        log = backend.get();
        audio.SetBackend(std::move(backend));
        second = audio.AddClip("second", 1.0f);
        log->Clear();
    }

    // The returned reference belongs to the scene and is good only until the source or its object
    // is destroyed. Give each source its own name when a test looks events up by object name.
    AudioSource& MakeSource(const std::string& name, AudioClipRef clip,
                            SceneObject* parent = nullptr) {
        return scene.CreateObject(name, parent).AddComponent<AudioSource>(std::move(clip));
    }
    // The delta is real time handed to the scene; the ClipEnds cases rely on the scene itself to
    // scale or limit it.
    void RunFrames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(dt);
    }
    // Reduces the record to its order of kinds, so one comparison catches missing, extra and
    // misplaced events at once.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const AudioEvent& e : log->events())
            kinds.push_back(e.kind);
        return kinds;
    }

    // Declaration order matters: audio is bound to a system inside scene, so scene has to be
    // constructed first. Members are destroyed in reverse, so second is released before the scene
    // goes.
    Scene scene;
    Audio& audio = scene.System<Audio>();
    HeadlessAudio* log = nullptr;
    AudioClipRef second;
};

// --- How long a clip plays -----------------------------------------------------------------

struct EndCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and made of
    // letters, digits or underscores.
    const char* name;
    float length;
    bool loop;
    float timeScale;
    double frameDelta;
    int frames;
    bool playing;      // after the frames
    double time;       // seconds into the clip after the frames
    long long endedAt; // frame of the Ended event, or -1
};

// Inheriting the fixture and WithParamInterface gives each case a fresh scene, so frame counts
// start again for every row.
class ClipEnds : public AudioFixture, public testing::WithParamInterface<EndCase> {};

// Play is called before the first frame, so the frame of the Ended event equals the number of
// frames the clip lasted. A finished clip reads time 0, which is why the ended rows expect 0 and
// not the clip's length.
TEST_P(ClipEnds, OnUnscaledTimeAtTheClipsLength) {
    const EndCase& c = GetParam();
    scene.time.SetTimeScale(c.timeScale);
    AudioSource& source = MakeSource("speaker", audio.AddClip("clip", c.length));
    source.loop = c.loop;
    source.Play();
    RunFrames(c.frames, c.frameDelta);

    EXPECT_EQ(source.isPlaying(), c.playing);
    EXPECT_NEAR(source.time(), c.time, 1e-5);
    const auto& events = log->events();
    // Finds the first Ended event. The Count check further down adds that there is just one, which
    // matters for StaysEnded, where 140 more frames run after the end.
    const auto ended = std::find_if(events.begin(), events.end(),
                                    [](const AudioEvent& e) { return e.kind == Kind::Ended; });
    if (c.endedAt < 0) {
        EXPECT_EQ(ended, events.end());
    } else {
        ASSERT_NE(ended, events.end());
        EXPECT_EQ(ended->frame, c.endedAt);
        EXPECT_EQ(log->Count(Kind::Ended, "clip"), 1u);
    }
}

// The rows sit on boundaries. 0.1f is slightly more than 0.1, yet must end on frame 6, not 7. At
// double speed 29 frames are 0.97 s of scaled time but only 0.48 s of real time, so the 0.5 s clip
// still plays. Three one-second frames finish a one-second clip, so each counts as a third of a
// second. A loop run for 90 frames is 1.5 s in and reads 0.5; at 120 it must read 0, not just
// under 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipEnds,
    testing::Values(EndCase{"OneFrameShort", 1.0f, false, 1, kFrame, 59, true, 59 * kFrame, -1},
                    EndCase{"OnItsLastFrame", 1.0f, false, 1, kFrame, 60, false, 0, 60},
                    EndCase{"StaysEnded", 1.0f, false, 1, kFrame, 200, false, 0, 60},
                    EndCase{"FloatLengthOnTheRightFrame", 0.1f, false, 1, kFrame, 6, false, 0, 6},
                    // float(241 / 60) lies above the sum of 241 float frame deltas
                    EndCase{"LongFloatLengthOnTheRightFrame", 241.0f / 60, false, 1, kFrame, 241,
                            false, 0, 241},
                    EndCase{"FloatLengthNotEarly", 0.1f, false, 1, kFrame, 5, true, 5 * kFrame, -1},
                    EndCase{"WhileTimeStandsStill", 0.5f, false, 0, kFrame, 30, false, 0, 30},
                    EndCase{"UnscaledAtDoubleSpeed", 0.5f, false, 2, kFrame, 29, true, 29 * kFrame,
                            -1},
                    EndCase{"HitchesCountAsAThird", 1.0f, false, 1, 1.0, 3, false, 0, 3},
                    EndCase{"NoLengthEndsAtOnce", 0.0f, false, 1, kFrame, 1, false, 0, 1},
                    EndCase{"LoopWrapsAround", 1.0f, true, 1, kFrame, 90, true, 0.5, -1},
                    EndCase{"LoopOnTheSeam", 1.0f, true, 1, kFrame, 120, true, 0, -1},
                    EndCase{"LoopOfNoLengthKeepsPlaying", 0.0f, true, 1, kFrame, 5, true, 0, -1}),
    [](const auto& param) { return std::string(param.param.name); });

// Three of the six clips end together on frame 3, with longer ones between and after them in play
// order. Dropping finished sources while walking the playing ones could skip a neighbour and delay
// its end by a frame; the exact end frames would show that.
TEST_F(AudioFixture, SourcesEndingInOneFrameDoNotHoldBackTheOthers) {
    const struct {
        float length;
        long long endFrame;
    } clips[] = {{0.05f, 3}, {1.0f, 60}, {0.05f, 3}, {0.5f, 30}, {0.1f, 6}, {0.05f, 3}};
    std::vector<std::string> names;
    for (const auto& c : clips) {
        // The size is read before the push, giving s0 to s5. The names must differ because the
        // ended map is keyed by object name.
        names.push_back("s" + std::to_string(names.size()));
        // Equal lengths give equal ids, such as 0.050000, so the three short sources share one
        // clip: adding an id again with the same length returns the existing clip.
        MakeSource(names.back(), audio.AddClip(std::to_string(c.length), c.length)).Play();
    }
    RunFrames(61);
    std::map<std::string, long long> ended;
    for (const AudioEvent& e : log->events())
        if (e.kind == Kind::Ended)
            ended[e.object] = e.frame;
    ASSERT_EQ(ended.size(), std::size(clips));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ended[names[i]], clips[i].endFrame) << names[i];
}

// Play from a component's Update: the clip starts at the end of that frame.
class PlaysOnFrame : public Component {
public:
    // Keeps a plain pointer, so the source must still exist when the chosen frame comes.
    explicit PlaysOnFrame(AudioSource* s) : source(s) {}
    AudioSource* source;
    long long frame = 3;
    void Update() override {
        if (scene().time.frameCount() == frame)
            source->Play();
    }
};

// Play happens in the Update of frame 3, and that frame must not count towards the clip. Sixty
// full frames follow, so it still plays after frame 62 and ends on frame 63.
TEST_F(AudioFixture, ClipPlayedDuringAFrameLastsItsLengthFromTheNextOne) {
    AudioSource& source = MakeSource("speaker", second);
    source.sceneObject().AddComponent<PlaysOnFrame>(&source);
    RunFrames(3);
    ASSERT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
    RunFrames(59);
    EXPECT_TRUE(source.isPlaying());
    RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log->events().back().frame, 63);
}

// Ninety frames are 1.5 s, past the end of the one-second clip, so still playing proves the first
// play kept loop as it was at Play. The second Play picks up false and ends after 60 frames.
TEST_F(AudioFixture, LoopFlagIsTakenWhenTheClipStarts) {
    AudioSource& source = MakeSource("speaker", second);
    source.loop = true;
    source.Play();
    source.loop = false; // too late for this play
    RunFrames(90);
    EXPECT_TRUE(source.isPlaying());
    source.Play();
    RunFrames(60);
    EXPECT_FALSE(source.isPlaying());
}

// Without a restart the clip would end 30 frames after the second Play; it must last the full 60.
// The backend hears a Stopped before the second Started, so starts and stops stay paired.
TEST_F(AudioFixture, PlayAgainRestartsFromTheBeginning) {
    AudioSource& source = MakeSource("speaker", second);
    source.Play();
    RunFrames(30);
    source.Play();
    EXPECT_EQ(source.time(), 0);
    RunFrames(59);
    EXPECT_TRUE(source.isPlaying());
    RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Kinds(), (std::vector{Kind::Started, Kind::Stopped, Kind::Started, Kind::Ended}));
}

// The second Stop must add no event, and the 100 frames after it, longer than the clip, must not
// bring a late Ended.
TEST_F(AudioFixture, StopResetsThePlaceAndTellsTheBackendOnce) {
    AudioSource& source = MakeSource("speaker", second);
    source.Play();
    RunFrames(10);
    source.Stop();
    source.Stop();
    RunFrames(100);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(Kinds(), (std::vector{Kind::Started, Kind::Stopped}));
    EXPECT_EQ(audio.playingCount(), 0u);
}

// --- Global pause ------------------------------------------------------------------------------

TEST_F(AudioFixture, PauseHoldsEverySourceInPlaceAndResumeGoesOn) {
    // One source that ends and one that loops, both halted half a second in, show that a pause
    // keeps the place of either kind.
    AudioSource& once = MakeSource("once", second);
    AudioSource& looped = MakeSource("looped", second);
    looped.loop = true;
    once.Play();
    looped.Play();
    RunFrames(30);

    audio.SetPaused(true);
    // Repeating the current state must do nothing: a single Paused event is expected below.
    audio.SetPaused(true);
    // Ten seconds pass while paused, far more than the clip has left, yet isPlaying stays true: a
    // paused source still counts as playing.
    RunFrames(600);
    EXPECT_TRUE(audio.paused());
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.5, 1e-5);
    EXPECT_NEAR(looped.time(), 0.5, 1e-5);

    audio.SetPaused(false);
    // Thirty frames ran before the pause, so 29 more bring the total to 59, one short of the end;
    // the next frame finishes it.
    RunFrames(29);
    EXPECT_TRUE(once.isPlaying());
    RunFrames(1);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(log->Count(Kind::Paused, ""), 1u);
    EXPECT_EQ(log->Count(Kind::Resumed, ""), 1u);
    EXPECT_EQ(log->Count(Kind::Ended, "second"), 1u);
}

// Play and Stop take effect at once during a pause, but the place stays at 0 until the resume. The
// started clip then needs its full 60 frames, and the stopped one must not add an Ended.
TEST_F(AudioFixture, SourcesStartAndStopWhilePausedWithoutAdvancing) {
    AudioSource& started = MakeSource("started", second);
    AudioSource& stopped = MakeSource("stopped", second);
    stopped.Play();
    audio.SetPaused(true);
    started.Play();
    stopped.Stop();
    RunFrames(120);
    EXPECT_TRUE(started.isPlaying());
    EXPECT_EQ(started.time(), 0);
    EXPECT_FALSE(stopped.isPlaying());
    audio.SetPaused(false);
    RunFrames(60);
    EXPECT_FALSE(started.isPlaying());
    EXPECT_EQ(log->Count(Kind::Ended, "second"), 1u);
}

// --- Volume ----------------------------------------------------------------------------------

struct VolumeCase {
    float set;
    float stored;
};

// Googletest finds this through the type's namespace when it prints a parameter. These cases have
// no names, so this text is what identifies a failing one.
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << "set " << c.set << " stores " << c.stored;
}

class Volume : public AudioFixture, public testing::WithParamInterface<VolumeCase> {};

TEST_P(Volume, IsClampedAndReachesTheBackendOnlyWhenItChangesWhilePlaying) {
    const VolumeCase& c = GetParam();
    AudioSource& idle = MakeSource("idle", second);
    AudioSource& playing = MakeSource("playing", second);
    playing.Play();
    for (AudioSource* source : {&idle, &playing})
        source->SetVolume(c.set);

    EXPECT_EQ(idle.volume(), c.stored);
    EXPECT_EQ(playing.volume(), c.stored);
    const bool changed = c.stored != 1.0f;
    ASSERT_EQ(log->Count(Kind::VolumeChanged, "second"), changed ? 1u : 0u);
    if (changed) {
        EXPECT_EQ(log->events().back().object, "playing");
        EXPECT_EQ(log->events().back().volume, c.stored);
    }
    idle.Play();
    EXPECT_EQ(log->events().back().kind, Kind::Started);
    EXPECT_EQ(log->events().back().volume, c.stored);
}

// NaN needs its own row because every ordered comparison with it is false, so a plain min and max
// clamp may let it through; here it must store 0. The infinities clamp to the ends of the range.
INSTANTIATE_TEST_SUITE_P(Cases, Volume,
                         testing::Values(VolumeCase{0.25f, 0.25f}, VolumeCase{0, 0},
                                         VolumeCase{1, 1}, VolumeCase{1.5f, 1},
                                         VolumeCase{-0.5f, 0},
                                         VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                         VolumeCase{-std::numeric_limits<float>::infinity(), 0},
                                         VolumeCase{std::numeric_limits<float>::infinity(), 1}));

// --- When Play does nothing, and what stops a source -------------------------------------------

struct SilentCase {
    const char* name;
    // Builds the source inside the test, since the scene exists only once a case runs. The lambdas
    // spell out the reference return type; with a deduced one they would return a copy instead of
    // the source in the scene.
    std::function<AudioSource&(Scene&, AudioClipRef)> make;
};

class PlayDoesNothing : public AudioFixture, public testing::WithParamInterface<SilentCase> {};

// The checks run twice: right after Play, and again after two frames, in case the start was merely
// put off.
TEST_P(PlayDoesNothing, ForASourceThatCannotSound) {
    AudioSource& source = GetParam().make(scene, second);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // A destroyed source is gone after the frame: from here on only the record is checked.
    RunFrames(2);
    EXPECT_TRUE(log->events().empty());
    EXPECT_EQ(audio.playingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayDoesNothing,
    testing::Values(
        SilentCase{"NoClip",
                   [](Scene& s, AudioClipRef) -> AudioSource& {
                       return s.CreateObject("o").AddComponent<AudioSource>();
                   }},
        SilentCase{"InactiveObject",
                   [](Scene& s, AudioClipRef clip) -> AudioSource& {
                       SceneObject& o = s.CreateObject("o");
                       o.SetActive(false);
                       return o.AddComponent<AudioSource>(clip);
                   }},
        SilentCase{"InactiveParent",
                   [](Scene& s, AudioClipRef clip) -> AudioSource& {
                       SceneObject& parent = s.CreateObject("parent");
                       // Only the parent is switched off; the child keeps its own active flag, so
                       // Play has to look at the whole chain of parents.
                       parent.SetActive(false);
                       return s.CreateObject("o", &parent).AddComponent<AudioSource>(clip);
                   }},
        SilentCase{"DisabledSource",
                   [](Scene& s, AudioClipRef clip) -> AudioSource& {
                       auto& source = s.CreateObject("o").AddComponent<AudioSource>(clip);
                       source.SetEnabled(false);
                       return source;
                   }},
        SilentCase{"DestroyedSource",
                   [](Scene& s, AudioClipRef clip) -> AudioSource& {
                       auto& source = s.CreateObject("o").AddComponent<AudioSource>(clip);
                       // The object's destruction waits for the end of a frame, so the reference
                       // returned here can still take the Play call.
                       s.Destroy(source);
                       return source;
                   }},
        SilentCase{"Template",
                   [](Scene& s, AudioClipRef clip) -> AudioSource& {
                       auto& source = s.CreateTemplate("t").AddComponent<AudioSource>(clip);
                       // Asks the template to play by itself as well, so both that route and the
                       // explicit Play must stay silent.
                       source.playOnActivate = true;
                       return source;
                   }}),
    [](const auto& param) { return std::string(param.param.name); });

struct StopCase {
    const char* name;
    // Receives the scene as well as the source because some actions destroy through the scene. The
    // source may already be gone when this returns.
    std::function<void(Scene&, AudioSource&)> act;
};

class StopsWith : public AudioFixture, public testing::WithParamInterface<StopCase> {};

// The source loops, so it can never end by itself: the single stop in the record must come from
// the action. One frame is run before the check because ordinary destruction is deferred, and 120
// more show that nothing follows.
TEST_P(StopsWith, ItsObjectOrItself) {
    SceneObject& parent = scene.CreateObject("parent");
    AudioSource& source = MakeSource("speaker", second, &parent);
    source.loop = true;
    source.Play();
    RunFrames(5);
    GetParam().act(scene, source);
    RunFrames(1);
    // The source may be gone now: only the backend's record and the system are checked.
    EXPECT_EQ(audio.playingCount(), 0u);
    RunFrames(120);
    EXPECT_EQ(Kinds(), (std::vector{Kind::Started, Kind::Stopped}));
    EXPECT_EQ(log->events().back().object, "speaker");
}

// The delayed destroy waits 0.01 s, less than one frame of about 0.0167 s, so it falls due within
// the single frame the test allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopsWith,
    testing::Values(
        StopCase{"Deactivation", [](Scene&, AudioSource& s) { s.sceneObject().SetActive(false); }},
        StopCase{"ParentDeactivation",
                 [](Scene&, AudioSource& s) { s.sceneObject().parent()->SetActive(false); }},
        StopCase{"Disabling", [](Scene&, AudioSource& s) { s.SetEnabled(false); }},
        StopCase{"ObjectDestroyed", [](Scene& sc, AudioSource& s) { sc.Destroy(s.sceneObject()); }},
        StopCase{"ParentDestroyed",
                 [](Scene& sc, AudioSource& s) { sc.Destroy(*s.sceneObject().parent()); }},
        StopCase{"SourceDestroyed", [](Scene& sc, AudioSource& s) { sc.Destroy(s); }},
        StopCase{"DestroyNow", [](Scene& sc, AudioSource& s) { sc.DestroyNow(s.sceneObject()); }},
        StopCase{"DelayedDestroy",
                 [](Scene& sc, AudioSource& s) { sc.Destroy(s.sceneObject(), 0.01f); }},
        StopCase{"ClipChanged", [](Scene&, AudioSource& s) { s.SetClip(nullptr); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Destroys its object's source from Update, the frame the source's clip would end.
class DestroysSource : public Component {
public:
    long long frame = 0;
    void Update() override {
        if (scene().time.frameCount() == frame)
            scene().Destroy(*sceneObject().GetComponent<AudioSource>());
    }
};

// Both sources play the same clip and would end on frame 60. The one destroyed in that frame's
// Update must report Stopped, while the other reports its normal Ended. The speaker's event comes
// last, so the stop is sent after the clip ends of that frame have been handled.
TEST_F(AudioFixture, SourceDestroyedWhilePlayingOnItsLastFrameStopsRatherThanEnds) {
    AudioSource& source = MakeSource("speaker", second);
    SceneObject& speaker = source.sceneObject();
    speaker.AddComponent<DestroysSource>().frame = 60;
    AudioSource& other = MakeSource("other", second);
    source.Play();
    other.Play();
    RunFrames(60);
    // Only the component was destroyed; its object lives on and can still be asked.
    EXPECT_EQ(speaker.GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(audio.playingCount(), 0u);
    EXPECT_EQ(log->Count(Kind::Stopped, "second"), 1u);
    EXPECT_EQ(log->Count(Kind::Ended, "second"), 1u);
    EXPECT_EQ(log->events().back().object, "speaker");
}

// Does without the fixture because the scene has to be destroyed in the middle of the test. A
// listener writes to a vector outside the scene, as the backend's own record goes with it. Stopped
// must still arrive, so the backend has to outlive the stopping of the sources.
TEST(AudioTeardown, SceneDestroyedWhileSourcesPlay) {
    auto scene = std::make_unique<Scene>();
    Audio& audio = scene->System<Audio>();
    auto backend = std::make_unique<HeadlessAudio>(scene->time);
    std::vector<AudioEvent::Kind> seen;
    backend->SetListener([&](const AudioEvent& e) { seen.push_back(e.kind); });
    audio.SetBackend(std::move(backend));
    auto& source = scene->CreateObject("o").AddComponent<AudioSource>(audio.AddClip("c", 1));
    source.Play();
    scene->RunFrame(kFrame);
    scene.reset();
    EXPECT_EQ(seen, (std::vector{Kind::ClipAdded, Kind::Started, Kind::Stopped}));
}

// --- Copies and playOnActivate ------------------------------------------------------------------

TEST_F(AudioFixture, PlayOnActivateSoundsEachTimeTheSourceBecomesActive) {
    SceneObject& original = scene.CreateTemplate("pickup");
    AudioSource& settings = original.AddComponent<AudioSource>(second);
    settings.playOnActivate = true;
    settings.loop = true;
    settings.SetVolume(0.5f);

    SceneObject& copy = scene.Spawn(original);
    auto* source = copy.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(settings.isPlaying());
    EXPECT_EQ(source->clip(), second);
    EXPECT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->loop);

    copy.SetActive(false);
    copy.SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector{Kind::Started, Kind::Stopped, Kind::Started}));
}

// A copy takes over the settings but not the playback: it starts idle at 0 though its original is
// ten frames in, and the count of playing sources stays at one.
TEST_F(AudioFixture, CopyOfAPlayingSourceIsNotPlaying) {
    AudioSource& source = MakeSource("speaker", second);
    source.Play();
    RunFrames(10);
    SceneObject& copy = scene.Spawn(source.sceneObject());
    const AudioSource& copied = *copy.GetComponent<AudioSource>();
    EXPECT_FALSE(copied.isPlaying());
    EXPECT_EQ(copied.time(), 0);
    EXPECT_EQ(audio.playingCount(), 1u);
}

// The names must be registered before Call can find them; Call returns true when the operation was
// carried out.
TEST_F(AudioFixture, PlayAndStopAreOperationsByName) {
    AudioSource::RegisterOperations(scene.operations());
    AudioSource& source = MakeSource("speaker", second);
    EXPECT_TRUE(scene.operations().Call(source, "Play"));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(scene.operations().Call(source, "Stop"));
    EXPECT_FALSE(source.isPlaying());
}

// --- Clip registry and backends --------------------------------------------------------------

TEST_F(AudioFixture, ClipRegistryKeepsOneClipPerId) {
    EXPECT_EQ(audio.AddClip("second", 1.0f), second);
    EXPECT_EQ(audio.FindClip("second"), second);
    EXPECT_EQ(audio.FindClip("missing"), nullptr);
    EXPECT_THROW(audio.AddClip("second", 2.0f), std::invalid_argument);
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(audio.AddClip("bad", bad), std::invalid_argument) << bad;
    EXPECT_EQ(audio.FindClip("bad"), nullptr);
    EXPECT_TRUE(log->events().empty());
}

class MockBackend : public AudioBackend {
public:
    MOCK_METHOD(void, ClipAdded, (const AudioClip&), (override));
    MOCK_METHOD(void, SourceStarted, (const AudioSource&), (override));
    MOCK_METHOD(void, SourceStopped, (const AudioSource&, AudioStop), (override));
    MOCK_METHOD(void, VolumeChanged, (const AudioSource&), (override));
    MOCK_METHOD(void, PauseChanged, (bool), (override));
};

// A new backend must be told the current state in a fixed order: the clips, then the pause, then
// the playing source at its current place. The pause comes first so that the backend knows it
// before it hears of the source.
TEST_F(AudioFixture, BackendInstalledLateIsBroughtUpToDate) {
    AudioSource& playing = MakeSource("playing", second);
    MakeSource("idle", second);
    const AudioClipRef other = audio.AddClip("other", 2.0f);
    playing.Play();
    RunFrames(30);
    audio.SetPaused(true);

    // The strict mock fails on any call not expected below, so a SourceStarted for the idle source
    // would be caught.
    auto mock = std::make_unique<testing::StrictMock<MockBackend>>();
    {
        testing::InSequence order;
        EXPECT_CALL(*mock, ClipAdded(testing::_)).Times(2);
        EXPECT_CALL(*mock, PauseChanged(true));
        EXPECT_CALL(*mock, SourceStarted(testing::Ref(playing))).WillOnce([](const AudioSource& s) {
            EXPECT_NEAR(s.time(), 0.5, 1e-5);
        });
        // Matches by address and expects the explicit Stop after the switch, which shows that
        // later events go to the new backend.
        EXPECT_CALL(*mock, SourceStopped(testing::Ref(playing), AudioStop::Stopped));
    }
    audio.SetBackend(std::move(mock));
    playing.Stop();
}

// Random plays, stops, switches and frames: whatever the order, the backend hears each source
// start and then stop or end exactly once, and agrees with isPlaying.
TEST_F(AudioFixture, BackendHearsEveryStartPairedWithOneStop) {
    SceneObject& parent = scene.CreateObject("parent");
    // The 0.05 s clip ends within three frames, so natural ends turn up often among the random
    // steps; the null entry covers taking the clip away.
    const AudioClipRef clips[] = {second, audio.AddClip("short", 0.05f), nullptr};
    std::vector<AudioSource*> sources;
    // The odd ones, s1, s3 and s5, hang under the parent, so one switch of it can silence three
    // sources at once while the others play on.
    for (int i = 0; i < 6; ++i)
        sources.push_back(&MakeSource("s" + std::to_string(i), second, i % 2 ? &parent : nullptr));
    // Shared with the listener, which also hears the sources stop when the fixture's scene goes.
    auto heardPtr = std::make_shared<std::map<std::string, bool>>();
    auto& heard = *heardPtr;
    // Keeps one flag per object name and checks each change as it arrives, so the very event that
    // breaks the pairing is reported. Kinds other than start, stop and end leave the flag alone.
    log->SetListener([heardPtr](const AudioEvent& e) {
        bool& on = (*heardPtr)[e.object];
        if (e.kind == Kind::Started) {
            EXPECT_FALSE(on) << e.object << " started twice";
            on = true;
        } else if (e.kind == Kind::Stopped || e.kind == Kind::Ended) {
            EXPECT_TRUE(on) << e.object << " stopped without starting";
            on = false;
        }
    });
    // A fixed seed repeats the same run each time, so a step number in a failure message can be
    // reached again.
    Random random(99);
    for (int step = 0; step < 3000; ++step) {
        // The upper bound of Range has to be exclusive here and for the clips below, or the index
        // would run past the end.
        AudioSource& s = *sources[static_cast<std::size_t>(random.Range(0, 6))];
        switch (random.Range(0, 9)) {
        case 0:
        case 1:
            s.Play();
            break;
        case 2:
            s.Stop();
            break;
        case 3:
            s.loop = !s.loop;
            break;
        case 4:
            s.SetClip(clips[random.Range(0, 3)]);
            break;
        case 5:
            s.sceneObject().SetActive(!s.sceneObject().IsActiveSelf());
            break;
        case 6:
            parent.SetActive(!parent.IsActiveSelf());
            break;
        case 7:
            audio.SetPaused(!audio.paused());
            break;
        // Only 8 is left for this branch, so about one step in nine moves time on, by 1 to 19
        // frames.
        default:
            RunFrames(random.Range(1, 20));
        }
        std::size_t playing = 0;
        // Compared after every step, often with no frame in between, so isPlaying, the backend's
        // view and playingCount must all change within the call itself. A source never heard of
        // reads false from the map.
        for (AudioSource* source : sources) {
            ASSERT_EQ(source->isPlaying(), heard[source->sceneObject().name()])
                << "step " << step << " " << source->sceneObject().name();
            playing += source->isPlaying();
        }
        ASSERT_EQ(audio.playingCount(), playing);
    }
    // Makes sure the run really included clips reaching their own end, and not only explicit
    // stops.
    EXPECT_GT(log->Count(Kind::Ended, "short"), 0u);
}

// --- What the trace hears -------------------------------------------------------------------

// A watched source reports its plays and stops (a clip's own end among them) with the clip and
// volume; the global pause is reported whichever sources are watched.
TEST_F(AudioFixture, WatchedSourcesReportPlaysStopsAndTheGlobalPause) {
    std::vector<std::string> lines;
    scene.events.Listen([&](const std::string& ev, const nlohmann::json& f) {
        if (ev == "sound")
            lines.push_back(f.dump());
    });
    // The filter leaves out only the music object, so its play must give no line, while both pause
    // lines must appear although they belong to no source.
    scene.events.WatchObjects([](const SceneObject& o) { return o.name() != "music"; });
    AudioSource& coin = MakeSource("coin", audio.AddClip("coin", 0.1f));
    coin.SetVolume(0.5f);
    AudioSource& music = MakeSource("music", second);
    music.loop = true;

    coin.Play();
    music.Play();
    // The coin ends on the sixth frame, so seven take it past its end and give the line with ended
    // true. The later Stop, made during the pause, gives ended false.
    RunFrames(7); // the coin ends after 0.1 s
    coin.Play();
    audio.SetPaused(true);
    coin.Stop();
    audio.SetPaused(false);

    // The text can be compared exactly because nlohmann::json writes object keys in sorted order,
    // and 0.5 has an exact floating-point value.
    const std::string play =
        R"({"clip":"coin","do":"play","loop":false,"object":"coin","path":"coin","volume":0.5})";
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  play,
                  R"({"clip":"coin","do":"stop","ended":true,"object":"coin","path":"coin"})",
                  play,
                  R"({"do":"pause"})",
                  R"({"clip":"coin","do":"stop","ended":false,"object":"coin","path":"coin"})",
                  R"({"do":"resume"})",
              }));
}

} // namespace
} // namespace engine
