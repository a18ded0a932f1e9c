/*
 * Queues pointer and key events on a scene's Input, runs frames of a sixtieth of a second and
 * compares what the frame then reads. Queued events wait until RunFrame samples them, and the
 * readings then stay put until the next frame. A table of press and release sequences runs against
 * both the pointer and a key, while single tests cover clamping to the screen, the list of a
 * frame's events, events queued in mid-frame and the key names.
 */
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;
using engine::Scene;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60;

// What one frame reads: Down, held, Up.
struct Edges {
    // Down and up say that a press or a release happened within the frame, while held is the state
    // after its last event. A tap inside one frame therefore reads true, false, true.
    bool down, held, up;
    friend bool operator==(const Edges&, const Edges&) = default;
};

// Lets a failed comparison print the three flags by name; the test library finds it because it
// shares the namespace of Edges.
std::ostream& operator<<(std::ostream& os, const Edges& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

// Frames of presses ('d') and releases ('u'), and what each frame must read. The same table
// drives the pointer and a key: they follow one rule.
struct EdgeCase {
    std::string name;
    // One string per frame, with its events in order: "dud" is press, release, press, all queued
    // before a single sample.
    std::vector<std::string> frames;
    std::vector<Edges> expected;
};

enum class Device { Pointer, Key };

class InputEdges : public testing::TestWithParam<std::tuple<EdgeCase, Device>> {
protected:
    // Anything but 'd' counts as a release. The position is fixed because the edges don't depend
    // on it.
    void Queue(char c, Device device) {
        const bool press = c == 'd';
        if (device == Device::Pointer)
            press ? input.QueuePointerDown({1, 2}) : input.QueuePointerUp({1, 2});
        else
            press ? input.QueueKeyDown(Key::Space) : input.QueueKeyUp(Key::Space);
    }
    Edges Read(Device device) const {
        if (device == Device::Pointer)
            return {input.GetMouseButtonDown(0), input.GetMouseButton(0),
                    input.GetMouseButtonUp(0)};
        return {input.GetKeyDown(Key::Space), input.GetKey(Key::Space), input.GetKeyUp(Key::Space)};
    }
    // Must stay above input, whose initializer asks this scene for its system.
    Scene scene;
    Input& input = scene.System<Input>();
};

TEST_P(InputEdges, AcrossFrames) {
    const auto& [c, device] = GetParam();
    ASSERT_EQ(c.frames.size(), c.expected.size());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        // The whole string is queued before the frame runs, so its events are sampled together.
        for (char e : c.frames[f])
            Queue(e, device);
        scene.RunFrame(kFrame);
        EXPECT_EQ(Read(device), c.expected[f]) << "frame " << f;
        // Other buttons and keys never see any of it.
        EXPECT_FALSE(input.GetMouseButton(1) || input.GetMouseButtonDown(1));
        EXPECT_FALSE(input.GetKey(Key::Return) || input.GetKeyDown(Key::Return));
    }
}

constexpr Edges kIdle{false, false, false};
constexpr Edges kPressed{true, true, false};
constexpr Edges kHeld{false, true, false};
constexpr Edges kReleased{false, false, true};

// Six rows on two devices make twelve tests. In "ud" after a press, the release sets up, the new
// press sets down, and the button ends held, so all three read true; the frame after that reads
// only held.
INSTANTIATE_TEST_SUITE_P(
    Input, InputEdges,
    testing::Combine(
        testing::Values(
            EdgeCase{"PressHoldRelease", {"d", "", "u", ""}, {kPressed, kHeld, kReleased, kIdle}},
            EdgeCase{"PressAndReleaseInOneFrame", {"du", ""}, {{true, false, true}, kIdle}},
            EdgeCase{"ReleaseAndPressAgainInOneFrame",
                     {"d", "ud", ""},
                     {kPressed, {true, true, true}, kHeld}},
            EdgeCase{"TapThenPressInOneFrame", {"dud", "u"}, {{true, true, true}, kReleased}},
            EdgeCase{"RepeatedPressIsNoNewPress", {"d", "d", "dd"}, {kPressed, kHeld, kHeld}},
            EdgeCase{"ReleaseWithoutPress", {"u", "uu"}, {kIdle, kIdle}}),
        testing::Values(Device::Pointer, Device::Key)),
    [](const testing::TestParamInfo<std::tuple<EdgeCase, Device>>& param) {
        // Both parts are needed for a unique name, since each row runs once per device.
        return std::get<0>(param.param).name +
               (std::get<1>(param.param) == Device::Pointer ? "_Pointer" : "_Key");
    });

// Queues a key press from inside a frame, as a script runner driven by Update might.
struct LateTyper : engine::Component {
    // Has to be set before the first frame, as Update uses it unchecked.
    Input* input = nullptr;
    bool done = false;
    void Update() override {
        // Queues only once; a second press in the next frame would leave an event waiting where
        // the test expects an empty queue.
        if (!done)
            input->QueueKeyDown(Key::Escape);
        done = true;
    }
};

TEST(Input, EventsQueuedDuringAFrameApplyAtTheNextSample) {
    Scene scene;
    Input& input = scene.System<Input>();
    scene.CreateObject("typer").AddComponent<LateTyper>().input = &input;
    scene.RunFrame(kFrame);
    // The frame took its sample before Update ran, so the press is still waiting in the queue.
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_EQ(input.queuedEvents(), 1u);
    scene.RunFrame(kFrame);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_EQ(input.queuedEvents(), 0u);
    input.QueueKeyUp(Key::Escape);
    EXPECT_TRUE(input.GetKey(Key::Escape)) << "queued, not yet sampled";
    EXPECT_TRUE(input.GetKeyDown(Key::Escape)) << "this frame's reading holds until the next";
}

// A drag that leaves the window: the game, and a recording of its frames, see the screen's edge.
TEST(Input, PointerPositionsOffTheScreenAreKeptOnIt) {
    Scene scene;
    Input& input = scene.System<Input>();
    // Gives the clamp its limits, both edges included: {-20, 500} becomes {0, 300}, and {1e9,
    // -1e9} becomes {400, 0}.
    scene.System<engine::Screen>().SetSize(400, 300);
    input.QueuePointerDown({100, 100});
    input.QueuePointerMove({-20, 500});
    input.QueuePointerUp({1e9f, -1e9f});
    scene.RunFrame(kFrame);
    using T = InputEvent::Type;
    EXPECT_EQ(input.frameEvents(), (std::vector<InputEvent>{{T::PointerDown, {100, 100}},
                                                            {T::PointerMove, {0, 300}},
                                                            {T::PointerUp, {400, 0}}}));
    EXPECT_EQ(input.mousePosition(), (Vec2{400, 0}));
}

TEST(Input, PointerPositionAndTheFramesEvents) {
    Scene scene;
    Input& input = scene.System<Input>();
    input.QueuePointerMove({5, 5});
    input.QueuePointerDown({10, 20});
    input.QueuePointerDown({11, 21});
    input.QueuePointerMove({30, 40});
    scene.RunFrame(kFrame);
    EXPECT_EQ(input.mousePosition(), (Vec2{30, 40})) << "the last place seen this frame";
    using T = InputEvent::Type;
    EXPECT_EQ(input.frameEvents(), (std::vector<InputEvent>{{T::PointerMove, {5, 5}},
                                                            {T::PointerDown, {10, 20}},
                                                            {T::PointerMove, {11, 21}},
                                                            {T::PointerMove, {30, 40}}}))
        << "a second press while held reads as a move";

    scene.RunFrame(kFrame);
    EXPECT_TRUE(input.frameEvents().empty());
    EXPECT_EQ(input.mousePosition(), (Vec2{30, 40})) << "the pointer stays where it was";
    input.QueuePointerUp({50, 60});
    scene.RunFrame(kFrame);
    EXPECT_EQ(input.mousePosition(), (Vec2{50, 60}));
}

TEST(Input, KeysAreIndependent) {
    Scene scene;
    Input& input = scene.System<Input>();
    input.QueueKeyDown(Key::A);
    input.QueueKeyDown(Key::F11);
    scene.RunFrame(kFrame);
    input.QueueKeyUp(Key::A);
    input.QueueKeyDown(Key::D);
    scene.RunFrame(kFrame);
    EXPECT_TRUE(input.GetKeyUp(Key::A));
    EXPECT_FALSE(input.GetKey(Key::A));
    EXPECT_TRUE(input.GetKeyDown(Key::D));
    EXPECT_TRUE(input.GetKey(Key::F11));
    EXPECT_FALSE(input.GetKeyDown(Key::F11));
    EXPECT_FALSE(input.GetMouseButton(0));

    input.QueueKeyDown(Key::D);
    // D is still held from the frame before and W is not held, so of the three events queued here
    // only the press of W is left.
    input.QueueKeyUp(Key::W);
    input.QueueKeyDown(Key::W);
    scene.RunFrame(kFrame);
    using T = InputEvent::Type;
    EXPECT_EQ(input.frameEvents(), (std::vector<InputEvent>{{T::KeyDown, {}, Key::W}}))
        << "a repeat of a held key and a release of a key not held are dropped";
}

TEST(Key, NamesRoundTrip) {
    // Walks the values from 0 to kKeyCount - 1, so the keys must be numbered without gaps and each
    // must have a name.
    for (int i = 0; i < engine::kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        ASSERT_FALSE(engine::KeyName(key).empty()) << i;
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    }
    EXPECT_EQ(engine::KeyName(Key::Return), "Return");
    EXPECT_EQ(engine::KeyFromName("F11"), Key::F11);
    // The lookup wants the exact name: a different case or a trailing space finds no key.
    for (const char* bad : {"", "space", "F12", "Space "})
        EXPECT_EQ(engine::KeyFromName(bad), std::nullopt) << "'" << bad << "'";
}

} // namespace
