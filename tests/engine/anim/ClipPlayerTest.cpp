/*
 * Tests clip playback and clip parsing by feeding small JSON clips to a ClipPlayer, running frames
 * of fixed length and checking what came of it. ClipOf parses the JSON, AddState names the clip,
 * Play selects it, and RunFrame then advances it: due events go out first as operations on the
 * object's components, and the pose is written after them. The Recorder component answers those
 * operations and appends frame and id to a log owned by the fixture, so tests compare exact frame
 * numbers. Parameterised suites cover event times, track properties, time scales, ways to freeze
 * and the parser's error messages.
 */
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipParser.h"
#include "engine/anim/ClipPlayers.h"
#include "engine/anim/DataError.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphic.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using engine::AnimationClip;
using engine::ClipParser;
using engine::ClipPlayer;
using engine::ClipPlayers;
using engine::Component;
using engine::DataError;
using engine::Graphic;
using engine::Operations;
using engine::Scene;
using engine::SceneObject;
using engine::Vec3;

// One step of the simulated clock. Expected frames follow from it: an event at time t is due on
// frame t * 60, rounded up, so 0.5 s falls on frame 30.
constexpr double kFrame = 1.0 / 60.0;

// What the operations called by events saw, kept outside the components so that it outlives
// an object an event destroys.
struct Mark {
    // The scene's frame count when the operation ran. The first RunFrame counts as frame 1, so a
    // clip played before it has its event at 0 marked 1.
    long long frame;
    int id;
    friend bool operator==(const Mark&, const Mark&) = default;
};

// Exposes the operations the test clips call.
class Recorder : public Component {
public:
    // Must be set before an operation that notes something runs; AddRecorder does this for
    // recorders in the fixture.
    std::vector<Mark>* log = nullptr;
    // Needed by CloseOther alone, so it stays null except in the test that plays a clip calling
    // that operation.
    SceneObject* other = nullptr;

    void Note(int id) { log->push_back({scene().time.frameCount(), id}); }
    void OnShown() { Note(100); }
    void OnHidden() { Note(200); }
    // Called from an event, this deactivates the object whose clip player is in the middle of its
    // update, which is the case the box tests check.
    void Close() { sceneObject().SetActive(false); }
    void CloseOther() { other->SetActive(false); }
    // Destroys the object that owns this component, so no member may be touched after the call.
    // The log survives because it belongs to the fixture.
    void Vanish() { scene().DestroyNow(sceneObject()); }
    // Takes the name by value, so the string stays valid whatever Play does to the state whose
    // event supplied it.
    void PlayState(std::string state) { sceneObject().GetComponent<ClipPlayer>()->Play(state); }
};

// The box clips of docs/animation.md.
constexpr const char* kBoxClips = R"({
  "Show": {
    "length": 0.25,
    "tracks": [
      { "property": "alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 1 } ] },
      { "property": "scale", "keys": [ { "time": 0, "value": 0.8 }, { "time": 0.25, "value": 1 } ] },
      { "property": "offsetY", "keys": [ { "time": 0, "value": -1 }, { "time": 0.25, "value": 0 } ] }
    ],
    "events": [ { "time": 0.25, "operation": "OnShown" } ]
  },
  "Hide": {
    "length": 0.25,
    "tracks": [
      { "property": "alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0 } ] },
      { "property": "scale", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0.8 } ] },
      { "property": "active", "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0 } ] }
    ],
    "events": [ { "time": 0.25, "operation": "OnHidden" } ]
  }
})";

// Turns one clip's JSON into the shared, read-only form AddState takes. The text must be a single
// clip, not a map of names to clips; "test clip" is the source name that a DataError would quote.
std::shared_ptr<const AnimationClip> ClipOf(const std::string& json) {
    return std::make_shared<const AnimationClip>(
        ClipParser::ParseClip(nlohmann::json::parse(json), "test clip"));
}

// An object with a clip player and a recorder, and a clock of 1/60 s frames.
class ClipPlayerTest : public testing::Test {
protected:
    // The body runs after the members below are built, so the operations are registered once box
    // already has its components. That order is fine because names are needed only when an event
    // fires. Each name here must match the "operation" text in the clips.
    ClipPlayerTest() {
        Operations& ops = scene.operations();
        ops.Add<Recorder>("Note", &Recorder::Note);
        ops.Add<Recorder>("OnShown", &Recorder::OnShown);
        ops.Add<Recorder>("OnHidden", &Recorder::OnHidden);
        ops.Add<Recorder>("Close", &Recorder::Close);
        ops.Add<Recorder>("CloseOther", &Recorder::CloseOther);
        ops.Add<Recorder>("Vanish", &Recorder::Vanish);
        ops.Add<Recorder>("PlayState", &Recorder::PlayState);
    }

    // Members are initialised in the order declared: scene comes first because box is created in
    // it, then clipPlayer and recorder are added to box. Moving scene down would make the
    // references start from an unbuilt scene.
    Scene scene;
    std::vector<Mark> log;
    SceneObject& box = scene.CreateObject("box");
    ClipPlayer& clipPlayer = box.AddComponent<ClipPlayer>();
    Recorder& recorder = AddRecorder(box);

    // Gives the recorder the fixture's single log, so marks from several objects end up in one
    // list in the order they happened.
    Recorder& AddRecorder(SceneObject& object) {
        auto& r = object.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    // Passing a larger dt makes one frame span several events or loop cycles.
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(dt);
    }
    // Drops the ids, for tests where the moment of an event is all that matters.
    std::vector<long long> MarkedFrames() const {
        std::vector<long long> frames;
        for (const Mark& m : log)
            frames.push_back(m.frame);
        return frames;
    }
    // The local position, so it equals the clip's x offset only while box rests at 0.
    // ClipPlayerBoxTest moves the rest to x = 2, and its expectations add that 2.
    float X() const { return box.transform().localPosition().x; }
};

// A clip of one second whose offset x goes 0 to 10, with an event at 0.5.
constexpr const char* kHalfway = R"({"length": 1,
    "tracks": [{"property": "offsetX", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}],
    "events": [{"time": 0.5, "operation": "Note", "arg": 1}]})";

// --- Events ----------------------------------------------------------------------------------

struct EventCase {
    const char* name;
    float length;
    bool loop;
    // A double, so that 1.0 / 60.0 reaches the JSON unrounded; as a float it could land on the far
    // side of the frame boundary it is meant to hit.
    double time;
    int frames;
    std::vector<long long> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of its raw bytes.
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

// ClipPlayerTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ClipPlayerEventTest : public ClipPlayerTest, public testing::WithParamInterface<EventCase> {};

TEST_P(ClipPlayerEventTest, FiresOnTheFrameThePlayheadReachesIt) {
    const EventCase& c = GetParam();
    // The event has no arg because only the frames are compared. The case's length, loop and time
    // are filled in below, and the result goes through the parser like any other clip.
    nlohmann::json clip =
        nlohmann::json::parse(R"({"events": [{"time": 0, "operation": "Note"}]})");
    clip["length"] = c.length;
    clip["loop"] = c.loop;
    clip["events"][0]["time"] = c.time;
    clipPlayer.AddState("A", ClipOf(clip.dump()));
    clipPlayer.Play("A");
    Frames(c.frames);
    EXPECT_EQ(MarkedFrames(), c.expected);
}

// The first update includes its own start, so an event at 0 fires on frame 1. Times between frames
// round up: 0.02 s is 1.2 frames, hence frame 2, and 0.501 s is 30.06, hence 31. A 0.5 s loop
// wraps every 30 frames, so its start event fires on 1 and then on 30, 60 and 90, the same frames
// as an event at its end.
INSTANTIATE_TEST_SUITE_P(
    Times, ClipPlayerEventTest,
    testing::Values(EventCase{"AtStart", 1, false, 0, 70, {1}},
                    EventCase{"OneFrameIn", 1, false, 1.0 / 60.0, 70, {1}},
                    EventCase{"BetweenFrames", 1, false, 0.02, 70, {2}},
                    EventCase{"Halfway", 1, false, 0.5, 70, {30}},
                    EventCase{"JustAfterAFrame", 1, false, 0.501, 70, {31}},
                    EventCase{"AtTheEnd", 1, false, 1, 120, {60}},
                    EventCase{"ZeroLengthClip", 0, false, 0, 10, {1}},
                    EventCase{"LoopStartEveryCycle", 0.5f, true, 0, 100, {1, 30, 60, 90}},
                    EventCase{"LoopMiddleEveryCycle", 0.5f, true, 0.1, 100, {6, 36, 66, 96}},
                    EventCase{"LoopEndEveryCycle", 0.5f, true, 0.5, 100, {30, 60, 90}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ClipPlayerTest, AFrameSpanningLoopWrapsFiresEveryCycleInOrder) {
    clipPlayer.AddState("Spin", ClipOf(R"({"length": 0.1, "loop": true,
        "tracks": [{"property": "offsetX", "keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 10}]}],
        "events": [{"time": 0.03, "operation": "Note", "arg": 1},
                   {"time": 0.08, "operation": "Note", "arg": 2}]})"));
    clipPlayer.Play("Spin");
    Frames(2, 0.25); // 2.5 cycles a frame: 0.03, 0.08, 0.13, ... up to 0.48

    // Frame 1 covers 0 to 0.25 s and meets 0.03, 0.08, 0.13, 0.18 and 0.23, giving ids 1 2 1 2 1.
    // Frame 2 goes on to 0.5 s with 0.28, 0.33, 0.38, 0.43 and 0.48, so it starts with id 2.
    const std::vector<Mark> expected{{1, 1}, {1, 2}, {1, 1}, {1, 2}, {1, 1},
                                     {2, 2}, {2, 1}, {2, 2}, {2, 1}, {2, 2}};
    EXPECT_EQ(log, expected);
    EXPECT_NEAR(X(), 0.0f, 1e-3f); // exactly five cycles in: the start of the pose
    Frames(1, 0.25);
    // After 0.75 s the loop is 7.5 cycles in: the pose is that of half a cycle, 5, while
    // normalizedTime keeps the whole cycles and reads 7.5.
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_TRUE(clipPlayer.isPlaying());
    EXPECT_NEAR(clipPlayer.normalizedTime(), 7.5f, 1e-4f);
}

TEST_F(ClipPlayerTest, EventArgumentsKeepTheirJsonTypeAndReachTheOperation) {
    // No operation called "A" is registered, and the clip still parses: names are matched with
    // components later, not by the parser.
    const AnimationClip clip = ClipParser::ParseClip(nlohmann::json::parse(R"({"length": 1,
        "events": [{"time": 0, "operation": "A", "arg": 3}, {"time": 0, "operation": "A", "arg": 2.0},
                   {"time": 0, "operation": "A", "arg": "two"}, {"time": 0, "operation": "A"}]})"),
                                                     "test");
    ASSERT_EQ(clip.events.size(), 4u);
    EXPECT_EQ(std::get<int>(clip.events[0].arg), 3);
    // Written as 2.0, the number stays a float although its value is whole; turning it into an int
    // would change which alternative the variant holds.
    EXPECT_EQ(std::get<float>(clip.events[1].arg), 2.0f);
    EXPECT_EQ(std::get<std::string>(clip.events[2].arg), "two");
    // A missing arg is kept as "no value", distinct from 0 and from an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(clip.events[3].arg));

    clipPlayer.AddState(
        "A", ClipOf(R"({"length": 1, "events": [{"time": 0, "operation": "Note", "arg": 3}]})"));
    clipPlayer.Play("A");
    Frames(1);
    EXPECT_EQ(log, (std::vector<Mark>{{1, 3}}));
}

TEST_F(ClipPlayerTest, UnknownOperationCallsNothingAndIsReported) {
    clipPlayer.AddState("A", ClipOf(R"({"length": 1, "events": [
        {"time": 0.1, "operation": "NoSuchOperation", "arg": 1},
        {"time": 0.1, "operation": "Note", "arg": 2},
        {"time": 0.2, "operation": "NoSuchOperation"}]})"));
    // This state is not played, yet its unknown operation is expected in the report below.
    clipPlayer.AddState("B", ClipOf(R"({"length": 1, "events": [
        {"time": 0, "operation": "Close"}, {"time": 0, "operation": "Elsewhere"}]})"));
    clipPlayer.Play("A");
    Frames(20);
    // 0.1 s is frame 6. The unknown operation comes first at that time and does not stop the Note
    // behind it.
    const std::vector<Mark> expected{{6, 2}};
    EXPECT_EQ(log, expected);
    // The list covers the events of both states, not just the ones that fired. NoSuchOperation is
    // used twice but listed once, and Close is left out because the recorder answers it.
    EXPECT_EQ(clipPlayer.UnansweredOperations(),
              (std::vector<std::string>{"NoSuchOperation", "Elsewhere"}));
}

// --- Play ------------------------------------------------------------------------------------

TEST_F(ClipPlayerTest, PlayRestartsFromTheStart) {
    clipPlayer.AddState("Pulse", ClipOf(R"({"length": 1,
        "tracks": [{"property": "offsetX", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}],
        "events": [{"time": 0, "operation": "Note", "arg": 7}]})"));
    ASSERT_TRUE(clipPlayer.Play("Pulse"));
    Frames(30);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_NEAR(clipPlayer.normalizedTime(), 0.5f, 1e-5f);

    // Again while playing: back to the start, and the event at 0 is due again.
    ASSERT_TRUE(clipPlayer.Play("Pulse"));
    // Play itself resets the time; the restart does not wait for the next frame.
    EXPECT_EQ(clipPlayer.normalizedTime(), 0.0f);
    Frames(1);
    // One frame into the new run: 10 * 1/60. Had the old run gone on, x would be above 5.
    EXPECT_NEAR(X(), 10.0f / 60.0f, 1e-4f);

    // Past the end it holds the last pose and stops; playing again starts over.
    Frames(100);
    EXPECT_FALSE(clipPlayer.isPlaying());
    // The time is clamped at the end of a clip that does not loop. Without that, 101 frames would
    // read about 1.68.
    EXPECT_EQ(clipPlayer.normalizedTime(), 1.0f);
    EXPECT_EQ(X(), 10.0f);
    ASSERT_TRUE(clipPlayer.Play("Pulse"));
    EXPECT_TRUE(clipPlayer.isPlaying());
    Frames(15);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    // The runs start after frames 0, 30 and 131 (30 + 1 + 100), so the event at 0 fires on 1, 31
    // and 132.
    EXPECT_EQ(MarkedFrames(), (std::vector<long long>{1, 31, 132}));
}

TEST_F(ClipPlayerTest, UnknownStateChangesNothing) {
    clipPlayer.AddState("A", ClipOf(kHalfway));
    clipPlayer.Play("A");
    Frames(10);
    // A failed Play returns false and leaves the running state alone, both its name and its time.
    // The event still fires on frame 30, which a reset at frame 10 would have moved to 40.
    EXPECT_FALSE(clipPlayer.Play("Missing"));
    EXPECT_EQ(clipPlayer.currentState(), "A");
    EXPECT_TRUE(clipPlayer.isPlaying());
    Frames(20);
    EXPECT_EQ(MarkedFrames(), (std::vector<long long>{30}));
}

TEST_F(ClipPlayerTest, EventCanPlayAnotherState) {
    clipPlayer.AddState("A", ClipOf(R"({"length": 1,
        "tracks": [{"property": "offsetX", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}],
        "events": [{"time": 0.5, "operation": "PlayState", "arg": "B"},
                   {"time": 0.5, "operation": "Note", "arg": 1}]})"));
    clipPlayer.AddState("B", ClipOf(R"({"length": 1,
        "tracks": [{"property": "offsetX", "keys": [{"time": 0, "value": 100}]}],
        "events": [{"time": 0, "operation": "Note", "arg": 2}]})"));
    clipPlayer.Play("A");
    Frames(30);

    // The rest of A's update is dropped: neither its later event nor its pose at 0.5.
    EXPECT_EQ(clipPlayer.currentState(), "B");
    EXPECT_TRUE(log.empty());
    // Events run before the pose is written, so x is still what frame 29 left: 10 * 29 / 60, about
    // 4.83.
    EXPECT_NEAR(X(), 10.0f * 29 / 60, 1e-4f);

    // B starts on the next update, from its start.
    Frames(1);
    EXPECT_EQ(log, (std::vector<Mark>{{31, 2}}));
    // A track with a single key holds that key's value, so B shows 100 from its first update.
    EXPECT_EQ(X(), 100.0f);
}

TEST_F(ClipPlayerTest, StateGivenANewClipByAnEventKeepsTheOldOneAliveForTheUpdate) {
    // An event replacing the clip being played must not free it under the update.
    struct Swapper : Component {
        std::shared_ptr<const AnimationClip> next;
        // Adding a state under a name already in use replaces its clip; the Play that follows
        // makes the new one start from 0.
        void Swap() {
            auto& a = *sceneObject().GetComponent<ClipPlayer>();
            a.AddState("A", next);
            a.Play("A");
        }
    };
    scene.operations().Add<Swapper>("Swap", &Swapper::Swap);
    // Two of them, so the operation's name is still read after the first one freed the clip.
    const auto next =
        ClipOf(R"({"length": 1, "events": [{"time": 0, "operation": "Note", "arg": 9}]})");
    box.AddComponent<Swapper>().next = next;
    box.AddComponent<Swapper>().next = next;
    clipPlayer.AddState("A", ClipOf(R"({"length": 1, "events": [
        {"time": 0.1, "operation": "Swap"}, {"time": 0.1, "operation": "Note", "arg": 1}]})"));
    clipPlayer.Play("A");
    Frames(8);
    // Swap runs at 0.1 s, on frame 6, and the old clip's Note behind it is dropped. The new clip
    // begins on frame 7 and notes 9 once, since the second Swap only restarts it before it has
    // advanced.
    EXPECT_EQ(log, (std::vector<Mark>{{7, 9}}));
}

// --- Default state and copies ----------------------------------------------------------------

TEST_F(ClipPlayerTest, DefaultStatePlaysFromItsStartEachTimeTheClipPlayerIsEnabled) {
    SceneObject& idle = scene.CreateObject("idle");
    // Deactivated before the player is added, so the default state set below has to wait for the
    // object to be activated.
    idle.SetActive(false);
    auto& a = idle.AddComponent<ClipPlayer>();
    AddRecorder(idle);
    a.AddState("Idle", ClipOf(R"({"length": 1, "loop": true,
        "events": [{"time": 0, "operation": "Note", "arg": 1}]})"));
    a.defaultState = "Idle";
    Frames(5);
    // Five frames on an inactive object start nothing, even with a default state set.
    EXPECT_EQ(a.currentState(), "");

    idle.SetActive(true);
    Frames(20);
    idle.SetActive(false);
    Frames(5);
    a.SetEnabled(false);
    // Activating the object is not enough while the player is disabled: these five frames leave no
    // mark.
    idle.SetActive(true);
    Frames(5);
    a.SetEnabled(true);
    // Enabling starts the default state at once, from 0, rather than resuming the 20 frames played
    // earlier.
    EXPECT_EQ(a.normalizedTime(), 0.0f);
    Frames(1);
    // Activated after frame 5, it fires on 6. The next 20 + 5 + 5 frames bring the count to 35,
    // and enabling the player then gives 36. The first run ends well before the loop wraps at 60
    // frames, so no other mark comes from it.
    EXPECT_EQ(MarkedFrames(), (std::vector<long long>{6, 36}));
}

TEST_F(ClipPlayerTest, WithoutDefaultStateEnablingPlaysNothing) {
    clipPlayer.AddState("A", ClipOf(kHalfway));
    // Switching off and on enables the player again, the moment at which a default state would
    // start. The 40 frames that follow would reach the clip's event at 0.5 s if something were
    // playing.
    box.SetActive(false);
    box.SetActive(true);
    Frames(40);
    EXPECT_FALSE(clipPlayer.isPlaying());
    EXPECT_EQ(clipPlayer.currentState(), "");
    EXPECT_TRUE(log.empty());
}

TEST_F(ClipPlayerTest, SpawnedCopiesPlayOnTheirOwn) {
    SceneObject& original = scene.CreateTemplate("bobber");
    auto& a = original.AddComponent<ClipPlayer>();
    // The template's recorder has its log set before spawning, and the copies' marks arrive in
    // that same log.
    AddRecorder(original);
    a.AddState("Bob", ClipOf(R"({"length": 1, "loop": true,
        "tracks": [{"property": "offsetY", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1},
                                                    {"time": 1, "value": 0}]}],
        "events": [{"time": 0.5, "operation": "Note", "arg": 1}]})"));
    a.defaultState = "Bob";

    // The offsets add to the spawn position of each copy, so the two can share one clip while
    // moving around y = 10 and y = -10.
    SceneObject& first = scene.Spawn(original, Vec3{0, 10, 0}, 0);
    Frames(15);
    SceneObject& second = scene.Spawn(original, Vec3{0, -10, 0}, 0);
    Frames(15);

    // The first copy has run 30 frames (0.5 s) and is at its peak, 10 + 1. The second has run 15
    // (0.25 s) and is halfway up, -10 + 0.5.
    EXPECT_NEAR(first.transform().localPosition().y, 11.0f, 1e-4f);
    EXPECT_NEAR(second.transform().localPosition().y, -9.5f, 1e-4f);
    EXPECT_EQ(original.transform().localPosition().y, 0.0f);
    EXPECT_EQ(MarkedFrames(), (std::vector<long long>{30}));
    // The two copies and the fixture's own player, which counts although it plays nothing. The
    // template is not counted.
    EXPECT_EQ(scene.System<ClipPlayers>().activeCount(), 3u);
}

// --- Tracks ----------------------------------------------------------------------------------

struct TrackCase {
    const char* property;
    std::function<float(SceneObject&)> read;
    float rest; // what read gives at an offset or key value of 0
    // An axis the track must leave alone, and its value.
    std::function<float(SceneObject&)> untouched;
    // Compared exactly, unlike the animated value: a property the track leaves alone must not
    // change even by rounding.
    float untouchedValue;
};

void PrintTo(const TrackCase& c, std::ostream* out) {
    *out << c.property;
}

class ClipPlayerTrackTest : public ClipPlayerTest, public testing::WithParamInterface<TrackCase> {};

// Keys (0.25, 2) and (0.75, 6) on a grandchild, sampled at frame times.
TEST_P(ClipPlayerTrackTest, InterpolatesLinearlyAndHoldsOutsideTheKeys) {
    const TrackCase& c = GetParam();
    SceneObject& arm = scene.CreateObject("arm", &box);
    SceneObject& hand = scene.CreateObject("hand", &arm);
    // A rest position other than 0 shows that offsets are added to it: with offsetX at 2 the hand
    // stands at 3 + 2 = 5.
    hand.transform().SetLocalPosition({3, -2, 0});
    // Alpha starts at 0.5 to show that the track replaces it: the expected alpha is the key's own
    // value, with no trace of the 0.5 and no clamping of 6 to 1.
    hand.AddComponent<Graphic>().color.a = 0.5f;
    // The second track's target does not exist. Such a track is passed over, and the first one
    // must still play.
    nlohmann::json clip = nlohmann::json::parse(R"({"length": 1, "tracks": [
        {"target": "arm/hand", "keys": [{"time": 0.25, "value": 2}, {"time": 0.75, "value": 6}]},
        {"target": "arm/missing", "keys": [{"time": 0, "value": 1}]}]})");
    for (auto& track : clip["tracks"])
        track["property"] = c.property;
    clipPlayer.AddState("A", ClipOf(clip.dump()));
    clipPlayer.Play("A");

    struct Sample {
        int frame;
        float value;
    };
    int frame = 0;
    // Frames 6 and 15 are at or before the first key and hold 2. Frame 36 is 0.6 s, 0.35 of the
    // 0.5 s between the keys: 2 + 4 * 0.7 = 4.8. Frame 90 is past the clip's end and still shows
    // 6.
    for (const Sample s : {Sample{6, 2}, Sample{15, 2}, Sample{30, 4}, Sample{36, 4.8f},
                           Sample{45, 6}, Sample{90, 6}}) {
        // The samples give absolute frames, so only the difference from the previous one is run;
        // they must be in ascending order.
        Frames(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(c.read(hand), c.rest + s.value, 1e-4f) << "frame " << s.frame;
        EXPECT_EQ(c.untouched(hand), c.untouchedValue) << "frame " << s.frame;
    }
}

float PositionX(SceneObject& o) {
    return o.transform().localPosition().x;
}
float PositionY(SceneObject& o) {
    return o.transform().localPosition().y;
}
float ScaleX(SceneObject& o) {
    return o.transform().localScale().x;
}
float ScaleY(SceneObject& o) {
    return o.transform().localScale().y;
}
float Rotation(SceneObject& o) {
    return o.transform().localRotation();
}
float Alpha(SceneObject& o) {
    return o.GetComponent<Graphic>()->color.a;
}
float ColorRed(SceneObject& o) {
    return o.GetComponent<Graphic>()->color.r;
}

// Only the offsets have a rest other than 0, the hand's 3 and -2, because scale, rotation and
// alpha are set outright. "scale" appears twice to check that one track drives both axes.
INSTANTIATE_TEST_SUITE_P(Properties, ClipPlayerTrackTest,
                         testing::Values(TrackCase{"offsetX", PositionX, 3, PositionY, -2},
                                         TrackCase{"offsetY", PositionY, -2, PositionX, 3},
                                         TrackCase{"scaleX", ScaleX, 0, ScaleY, 1},
                                         TrackCase{"scaleY", ScaleY, 0, ScaleX, 1},
                                         TrackCase{"scale", ScaleX, 0, Rotation, 0},
                                         TrackCase{"scale", ScaleY, 0, PositionX, 3},
                                         TrackCase{"rotation", Rotation, 0, ScaleX, 1},
                                         TrackCase{"alpha", Alpha, 0, ColorRed, 1}),
                         [](const auto& test) {
                             // Test names must be unique within a suite, and "scale" is listed
                             // twice, so the index is appended.
                             return std::string(test.param.property) + std::to_string(test.index);
                         });

TEST_F(ClipPlayerTest, ActiveTrackIsStepped) {
    SceneObject& panel = scene.CreateObject("panel", &box);
    // The track targets a child, so switching it off does not stop the player, which sits on box.
    // The key of 0.4 shows that a value between 0 and 1 can count as inactive.
    clipPlayer.AddState("Blink", ClipOf(R"({"length": 1, "tracks": [{"target": "panel",
        "property": "active",
        "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 0.8, "value": 0.4}]}]})"));
    clipPlayer.Play("Blink");
    struct Sample {
        int frame;
        bool active;
    };
    int frame = 0;
    // The value holds until the next key: frame 29 is still inactive, where interpolation would
    // already give 29/30. The keys at 0.5 and 0.8 s take effect on frames 30 and 48.
    for (const Sample s : {Sample{1, false}, Sample{29, false}, Sample{30, true}, Sample{47, true},
                           Sample{48, false}, Sample{90, false}}) {
        Frames(s.frame - frame);
        frame = s.frame;
        EXPECT_EQ(panel.IsActiveSelf(), s.active) << "frame " << s.frame;
    }
}

// --- Boxes -----------------------------------------------------------------------------------

class ClipPlayerBoxTest : public ClipPlayerTest {
protected:
    // SetUp runs after the fixture is constructed, so graphic is already there for the alpha
    // tracks. The box is moved only after the states are added, and the offsets still count from
    // (2, 3), so adding a state does not fix the rest position.
    void SetUp() override {
        for (const auto& [name, clip] :
             ClipParser::ParseClips(nlohmann::json::parse(kBoxClips), "clips.json"))
            clipPlayer.AddState(name, clip);
        box.transform().SetLocalPosition({2, 3, 0});
    }
    Graphic& graphic = box.AddComponent<Graphic>();
};

TEST_F(ClipPlayerBoxTest, HideEndsByDeactivatingTheBoxAndShowBringsItBack) {
    // The second round would expose anything the first left behind, such as an offset added to the
    // rest twice or a player that cannot start again after Hide.
    for (int round = 0; round < 2; ++round) {
        box.SetActive(true);
        ASSERT_TRUE(clipPlayer.Play("Show"));
        Frames(1);
        // One frame is 1/15 of the 0.25 s clip. Alpha has climbed from 0 to 1/15, and the y offset
        // from -1 to -1 + 1/15.
        EXPECT_NEAR(graphic.color.a, 1.0f / 15, 1e-4f);
        EXPECT_NEAR(box.transform().localPosition().y, 3 - 1 + 1.0f / 15, 1e-4f);
        Frames(14);
        EXPECT_EQ(graphic.color.a, 1.0f);
        EXPECT_EQ(box.transform().localPosition(), (Vec3{2, 3, 0})); // the rest, not drifted
        EXPECT_FALSE(clipPlayer.isPlaying());

        clipPlayer.Play("Hide");
        // One frame short of the end, alpha has fallen to 1 - 14/15 and the stepped active track
        // still holds 1.
        Frames(14);
        EXPECT_TRUE(box.IsActiveSelf());
        EXPECT_NEAR(graphic.color.a, 1.0f / 15, 1e-4f);
        Frames(1);
        EXPECT_FALSE(box.IsActiveSelf());
        EXPECT_FALSE(clipPlayer.isPlaying());
        // Alpha reaches its last value because its track comes before the active track in the
        // clip. Once the object is deactivated, the tracks after that point are not written.
        EXPECT_EQ(graphic.color.a, 0.0f);
        // An inactive object's player leaves the system's active count.
        EXPECT_EQ(scene.System<ClipPlayers>().activeCount(), 0u);
        Frames(30);
        EXPECT_FALSE(box.IsActiveSelf());
    }
    // The end events of both clips, each round; Hide's fires before the box goes.
    EXPECT_EQ(log, (std::vector<Mark>{{15, 100}, {30, 200}, {75, 100}, {90, 200}}));
}

TEST_F(ClipPlayerBoxTest, EventThatDeactivatesTheObjectEndsTheUpdate) {
    // Both events are due at 0.5 s, and Close comes first in the list; swapping them would let the
    // Note through.
    clipPlayer.AddState("Close", ClipOf(R"({"length": 1,
        "tracks": [{"property": "offsetX", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}],
        "events": [{"time": 0.5, "operation": "Close"}, {"time": 0.5, "operation": "Note", "arg": 1}]})"));
    clipPlayer.Play("Close");
    Frames(30);
    EXPECT_FALSE(box.IsActiveSelf());
    EXPECT_TRUE(log.empty());
    // The pose of frame 30 is not written: x stays at the rest of 2 plus the offset of frame 29.
    EXPECT_NEAR(X(), 2 + 10.0f * 29 / 60, 1e-4f);
}

TEST_F(ClipPlayerBoxTest, ActiveTrackThatDeactivatesTheObjectEndsTheUpdate) {
    // The order of the tracks is what is tested: active comes before offsetX, so on frame 30 the
    // object goes inactive before the offset can be written.
    clipPlayer.AddState("Shut", ClipOf(R"({"length": 1, "tracks": [
        {"property": "active", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]},
        {"property": "offsetX", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}]})"));
    clipPlayer.Play("Shut");
    Frames(30);
    EXPECT_FALSE(box.IsActiveSelf());
    EXPECT_NEAR(X(), 2 + 10.0f * 29 / 60, 1e-4f);
    EXPECT_EQ(scene.System<ClipPlayers>().activeCount(), 0u);
}

TEST_F(ClipPlayerTest, EventThatDestroysTheObjectEndsTheUpdate) {
    SceneObject& other = scene.CreateObject("other");
    auto& a = other.AddComponent<ClipPlayer>();
    AddRecorder(other);
    // The Note behind Vanish carries the same id as the one in the other clip, so if it ran, the
    // log would hold {30, 1} twice.
    clipPlayer.AddState("Vanish",
                        ClipOf(R"({"length": 1, "events": [{"time": 0.5, "operation": "Vanish"},
        {"time": 0.5, "operation": "Note", "arg": 1}]})"));
    a.AddState("A", ClipOf(kHalfway));
    // Box's player was added and played first, so it destroys itself while the step still has the
    // other one to advance. The other must not miss its event on that frame.
    clipPlayer.Play("Vanish");
    a.Play("A");
    Frames(40);
    EXPECT_EQ(scene.Find("box"), nullptr);
    EXPECT_EQ(log, (std::vector<Mark>{{30, 1}})); // only the other clip player's event
    EXPECT_EQ(scene.System<ClipPlayers>().activeCount(), 1u);
}

TEST_F(ClipPlayerTest, ClipPlayerDeactivatedByAnEarlierOneInTheStepDoesNotAdvance) {
    SceneObject& other = scene.CreateObject("other");
    auto& a = other.AddComponent<ClipPlayer>();
    AddRecorder(other);
    // Tells CloseOther which object to switch off; it must be set before the event on frame 30.
    recorder.other = &other;
    clipPlayer.AddState(
        "Shut", ClipOf(R"({"length": 1, "events": [{"time": 0.5, "operation": "CloseOther"}]})"));
    a.AddState("A", ClipOf(kHalfway));
    clipPlayer.Play("Shut");
    a.Play("A");
    Frames(30);
    EXPECT_FALSE(other.IsActiveSelf());
    EXPECT_TRUE(log.empty());
    // The other object was active when frame 30 began but is off before its turn. It keeps the
    // pose of frame 29, and its own event, due on the same frame, does not fire.
    EXPECT_NEAR(other.transform().localPosition().x, 10.0f * 29 / 60, 1e-4f);
}

// --- Standing still --------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    float timeScale;
    std::vector<long long> expected; // frames of the events at 0 and 0.5
    // Found by polling isPlaying after each frame.
    long long end;                   // the frame the one-second clip ends on; 0 for never
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipPlayerTimeScaleTest : public ClipPlayerTest,
                                public testing::WithParamInterface<ScaleCase> {};

TEST_P(ClipPlayerTimeScaleTest, RunsOnScaledTime) {
    // Set before Play, so the first update already runs at the case's scale.
    scene.time.SetTimeScale(GetParam().timeScale);
    clipPlayer.AddState("A", ClipOf(R"({"length": 1, "events": [
        {"time": 0, "operation": "Note"}, {"time": 0.5, "operation": "Note"}]})"));
    clipPlayer.Play("A");
    long long end = 0;
    // 600 frames leave room for the slowest case: at 0.12 a frame adds 0.002 s, so one second
    // takes 500.
    for (int frame = 1; frame <= 600; ++frame) {
        Frames(1);
        // Only the first stopped frame is kept; without the check on end, later frames would
        // overwrite it up to 600.
        if (!clipPlayer.isPlaying() && end == 0)
            end = frame;
    }
    // With a time scale of 0 even the event at 0 does not fire, so the expected list is empty: an
    // update needs time to pass before it counts the start as reached.
    EXPECT_EQ(MarkedFrames(), GetParam().expected);
    EXPECT_EQ(end, GetParam().end);
}

// At 0.12 the summed frames fall a hair short of 0.5 and 1 s: they still count as reached.
INSTANTIATE_TEST_SUITE_P(Scales, ClipPlayerTimeScaleTest,
                         testing::Values(ScaleCase{"Normal", 1, {1, 30}, 60},
                                         ScaleCase{"Half", 0.5f, {1, 60}, 120},
                                         ScaleCase{"Double", 2, {1, 15}, 30},
                                         ScaleCase{"SlowMotion", 0.12f, {1, 250}, 500},
                                         ScaleCase{"Frozen", 0, {}, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FreezeCase {
    const char* name;
    // Called with true to freeze and with false to undo it. It receives all three objects because
    // each way acts on a different one.
    std::function<void(SceneObject& box, ClipPlayer&, Scene&, bool frozen)> set;
};

void PrintTo(const FreezeCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipPlayerFreezeTest : public ClipPlayerTest,
                             public testing::WithParamInterface<FreezeCase> {};

TEST_P(ClipPlayerFreezeTest, StandsStillAndResumesWhereItWas) {
    SceneObject& parent = scene.CreateObject("parent");
    // The parent is there for the case that switches it off; attaching it in all cases keeps the
    // setup the same.
    box.SetParent(&parent);
    clipPlayer.AddState("A", ClipOf(kHalfway));
    clipPlayer.Play("A");
    Frames(10);
    const float x = X();
    GetParam().set(box, clipPlayer, scene, true);
    Frames(40);
    // Exact equality is meant: a frozen player must not write the pose at all, not merely write
    // nearly the same one.
    EXPECT_EQ(X(), x);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(clipPlayer.normalizedTime(), 10.0f / 60, 1e-5f);
    // No default state is set, so switching back on resumes the clip where it stood instead of
    // starting one afresh.
    GetParam().set(box, clipPlayer, scene, false);
    Frames(20);
    // 10 frames played, 40 frozen and 20 more make frame 70, while the clip itself has advanced 30
    // frames, its event at 0.5 s.
    EXPECT_EQ(MarkedFrames(), (std::vector<long long>{70}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClipPlayerFreezeTest,
    testing::Values(FreezeCase{"Disabled", [](SceneObject&, ClipPlayer& a, Scene&,
                                              bool frozen) { a.SetEnabled(!frozen); }},
                    FreezeCase{"ObjectInactive", [](SceneObject& box, ClipPlayer&, Scene&,
                                                    bool frozen) { box.SetActive(!frozen); }},
                    FreezeCase{"ParentInactive",
                               [](SceneObject& box, ClipPlayer&, Scene&, bool frozen) {
                                   // The box itself stays active here; only its ancestor is off,
                                   // and that must freeze the player as well.
                                   box.parent()->SetActive(!frozen);
                               }},
                    FreezeCase{"TimeScaleZero",
                               [](SceneObject&, ClipPlayer&, Scene& s, bool frozen) {
                                   s.time.SetTimeScale(frozen ? 0.0f : 1.0f);
                               }}),
    [](const auto& test) { return std::string(test.param.name); });

// --- Parsing ---------------------------------------------------------------------------------

struct BadClip {
    const char* name;
    const char* json;
    // The whole text of the error, compared character by character, so rewording a message in the
    // parser means changing it here too.
    const char* message;
};

void PrintTo(const BadClip& c, std::ostream* out) {
    *out << c.name;
}

class ClipParserErrorTest : public testing::TestWithParam<BadClip> {};

TEST_P(ClipParserErrorTest, NamesTheFileThePathAndWhatWasExpected) {
    const BadClip& c = GetParam();
    // A plain try block, since the text is checked as well as the type. FAIL covers input that
    // parses, and an exception of another type passes the catch and is reported by GoogleTest.
    try {
        // Each json must be well-formed, because a syntax error would be thrown by the JSON
        // library and not as a DataError.
        ClipParser::ParseClips(nlohmann::json::parse(c.json), "clips.json");
        FAIL() << "parsed";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

// Messages read source, path, then what was expected. Paths count array items from 0, so
// /Hide/tracks/0/keys/1/time is the second key of the first track. Misspellings such as "lenght"
// and "alpa" are the point of their cases and must stay. The messages for unknown names list the
// accepted ones in order, so adding a clip field, key field or property changes the texts here.
// 3000000000 is above 2147483647, the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipParserErrorTest,
    testing::Values(
        BadClip{"RootNotObject", R"([])",
                "clips.json: /: expected an object of clip names to clips"},
        BadClip{"ClipNotObject", R"({"Hide": 1})", "clips.json: /Hide: expected an object"},
        BadClip{"MissingLength", R"({"Hide": {}})", "clips.json: /Hide: missing field 'length'"},
        BadClip{"LengthNotNumber", R"({"Hide": {"length": "1"}})",
                "clips.json: /Hide/length: expected a number"},
        BadClip{"NegativeLength", R"({"Hide": {"length": -0.5}})",
                "clips.json: /Hide/length: expected a length of 0 or more"},
        BadClip{"LoopingWithoutLength", R"({"Spin": {"length": 0, "loop": true}})",
                "clips.json: /Spin/length: expected a length above 0 for a looping clip"},
        BadClip{"LoopNotBool", R"({"Spin": {"length": 1, "loop": 1}})",
                "clips.json: /Spin/loop: expected true or false"},
        BadClip{"UnknownClipField", R"({"Hide": {"length": 1, "lenght": 2}})",
                "clips.json: /Hide/lenght: unknown field (expected one of length, loop, tracks, "
                "events)"},
        BadClip{"TracksNotArray", R"({"Hide": {"length": 1, "tracks": {}}})",
                "clips.json: /Hide/tracks: expected an array"},
        BadClip{"TrackNotObject", R"({"Hide": {"length": 1, "tracks": [[]]}})",
                "clips.json: /Hide/tracks/0: expected an object"},
        BadClip{
            "UnknownProperty",
            R"({"Hide": {"length": 1, "tracks": [{"property": "alpa", "keys": [{"time": 0, "value": 1}]}]}})",
            "clips.json: /Hide/tracks/0/property: unknown property 'alpa' (expected one of "
            "offsetX, offsetY, scaleX, scaleY, scale, rotation, alpha, active)"},
        BadClip{"MissingKeys", R"({"Hide": {"length": 1, "tracks": [{"property": "alpha"}]}})",
                "clips.json: /Hide/tracks/0: missing field 'keys'"},
        BadClip{"NoKeys",
                R"({"Hide": {"length": 1, "tracks": [{"property": "alpha", "keys": []}]}})",
                "clips.json: /Hide/tracks/0/keys: expected at least one key"},
        BadClip{
            "BadTargetPath",
            R"({"Hide": {"length": 1, "tracks": [{"target": "panel//title", "property": "alpha", "keys": [{"time": 0, "value": 1}]}]}})",
            "clips.json: /Hide/tracks/0/target: expected a child path such as "
            "\"panel/label\" (or \"\" for the object)"},
        BadClip{
            "KeyTimeNotNumber",
            R"({"Hide": {"length": 0.25, "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": "end", "value": 0}]}]}})",
            "clips.json: /Hide/tracks/0/keys/1/time: expected a number"},
        BadClip{
            "KeysOutOfOrder",
            R"({"Hide": {"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": 0.2, "value": 1}, {"time": 0.1, "value": 0}]}]}})",
            "clips.json: /Hide/tracks/0/keys/1/time: keys out of order: expected a time of at "
            "least 0.2"},
        BadClip{
            "KeyAfterTheEnd",
            R"({"Hide": {"length": 0.25, "tracks": [{"property": "alpha", "keys": [{"time": 0.3, "value": 1}]}]}})",
            "clips.json: /Hide/tracks/0/keys/0/time: expected a time within the clip's length "
            "of 0.25"},
        BadClip{
            "KeyMissingValue",
            R"({"Hide": {"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": 0}]}]}})",
            "clips.json: /Hide/tracks/0/keys/0: missing field 'value'"},
        BadClip{
            "UnknownKeyField",
            R"({"Hide": {"length": 1, "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "in"}]}]}})",
            "clips.json: /Hide/tracks/0/keys/0/ease: unknown field (expected one of time, "
            "value)"},
        BadClip{"EventBeforeStart",
                R"({"Hide": {"length": 1, "events": [{"time": -0.1, "operation": "Close"}]}})",
                "clips.json: /Hide/events/0/time: expected a time of 0 or more"},
        BadClip{
            "EventsOutOfOrder",
            R"({"Hide": {"length": 1, "events": [{"time": 0.2, "operation": "A"}, {"time": 0.1, "operation": "B"}]}})",
            "clips.json: /Hide/events/1/time: events out of order: expected a time of at least "
            "0.2"},
        BadClip{"OperationNotString",
                R"({"Hide": {"length": 1, "events": [{"time": 0, "operation": 3}]}})",
                "clips.json: /Hide/events/0/operation: expected a string"},
        BadClip{"EmptyOperation",
                R"({"Hide": {"length": 1, "events": [{"time": 0, "operation": ""}]}})",
                "clips.json: /Hide/events/0/operation: expected an operation name"},
        BadClip{
            "ArgOfWrongType",
            R"({"Hide": {"length": 1, "events": [{"time": 0, "operation": "A", "arg": true}]}})",
            "clips.json: /Hide/events/0/arg: expected a number or a string"},
        BadClip{
            "ArgBeyondInt",
            R"({"Hide": {"length": 1, "events": [{"time": 0, "operation": "A", "arg": 3000000000}]}})",
            "clips.json: /Hide/events/0/arg: expected an integer within the range of an int"}),
    [](const auto& test) { return std::string(test.param.name); });

// ParseClip is given no clip name, so the path starts at /tracks, where ParseClips would put the
// name first, as in /Hide/tracks.
TEST(ClipParserTest, PathsOfASingleClipStartAtTheClip) {
    try {
        ClipParser::ParseClip(
            nlohmann::json::parse(R"({"length": 1, "tracks": [{"property": "alpha",
            "keys": [{"time": 0, "value": "x"}]}]})"),
            "box.json");
        FAIL() << "parsed";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "box.json: /tracks/0/keys/0/value: expected a number");
    }
}

TEST(ClipParserTest, ReadsTheBoxClips) {
    const engine::ClipLibrary clips =
        ClipParser::ParseClips(nlohmann::json::parse(kBoxClips), "clips.json");
    ASSERT_EQ(clips.size(), 2u);
    const AnimationClip& hide = *clips.at("Hide");
    // The name comes from the key in the JSON object; the clip's own fields do not contain it.
    EXPECT_EQ(hide.name, "Hide");
    EXPECT_EQ(hide.length, 0.25f);
    // The clip has no loop field, and leaving it out means false.
    EXPECT_FALSE(hide.loop);
    ASSERT_EQ(hide.tracks.size(), 3u);
    EXPECT_EQ(hide.tracks[2].property, engine::AnimatedProperty::Active);
    // The track gives no target, which reads as the empty path: the object that holds the player.
    EXPECT_EQ(hide.tracks[2].target, "");
    ASSERT_EQ(hide.tracks[1].keys.size(), 2u);
    EXPECT_EQ(hide.tracks[1].keys[1].time, 0.25f);
    // Equality is exact because the parsed 0.8 and the literal 0.8f round to the same float.
    EXPECT_EQ(hide.tracks[1].keys[1].value, 0.8f);
    ASSERT_EQ(hide.events.size(), 1u);
    EXPECT_EQ(hide.events[0].operation, "OnHidden");
}

// --- What the trace sees ------------------------------------------------------------------

// A watched clip player reports each state it starts, a restart too; the time into the state
// is there to read in between.
TEST_F(ClipPlayerTest, AWatchedPlayerReportsEveryStateItStarts) {
    std::vector<std::string> lines;
    // The fields are dumped to text for comparison. The JSON library keeps object keys sorted, so
    // the order object, path, state is stable.
    scene.events.Listen([&](const std::string& ev, const nlohmann::json& f) {
        lines.push_back(ev + " " + f.dump());
    });
    // The filter goes by name, so it also covers objects created later: "other" plays a state of
    // the same name and must leave no line.
    scene.events.WatchObjects([](const SceneObject& o) { return o.name() == "box"; });
    clipPlayer.AddState("Show", ClipOf(kHalfway));
    auto& other = scene.CreateObject("other").AddComponent<ClipPlayer>();
    other.AddState("Show", ClipOf(kHalfway));

    ASSERT_TRUE(clipPlayer.Play("Show"));
    Frames(30);
    EXPECT_NEAR(clipPlayer.stateTime(), 0.5, 1e-6); // float frame times
    ASSERT_TRUE(clipPlayer.Play("Show"));
    // Unlike the value after 30 frames, this one is exact: Play sets the time to 0.
    EXPECT_EQ(clipPlayer.stateTime(), 0.0);
    EXPECT_FALSE(clipPlayer.Play("Hide")); // no such state: nothing starts
    ASSERT_TRUE(other.Play("Show"));       // not watched

    const std::string show = R"(anim {"object":"box","path":"box","state":"Show"})";
    // Two lines for the two successful calls on box, although both start the same state. No frame
    // runs after the second, so the report comes from Play itself and not from the next update.
    EXPECT_EQ(lines, (std::vector<std::string>{show, show}));
}

} // namespace
