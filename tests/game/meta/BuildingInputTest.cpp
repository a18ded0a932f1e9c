/*
 * Drives the building screen with queued pointer and key events and checks which gesture lines
 * reach the trace and which location is shown afterwards. Each helper queues its input and then
 * runs a frame, because the gestures are recognised as frames go by and several of them depend on
 * the time between presses. Reading the lines also empties the trace, so consecutive checks see
 * only what happened since the last one. A left swipe pages to the next location and a right swipe
 * to the one before, so the location serves as a second witness next to the log.
 */
#include "../fixtures/BuildingRig.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIInput.h"
#include "game/meta/BuildingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Key;
using engine::Vec2;
using game::testing::BuildingRig;
using Lines = std::vector<std::string>;

// The building screen on three locations, shown at location 1, on a screen of the given size;
// the gesture lines are read from the trace.
class BuildingInput : public testing::Test {
protected:
    // The size is set before the tab opens, and one frame runs before the events are cleared, so
    // that a test starts from an empty trace with the screen already up.
    void Open(int width = 640, int height = 960) {
        rig.hub.scene.System<engine::Screen>().SetSize(width, height);
        rig.OpenTab();
        rig.hub.RunFrame();
        rig.hub.events.clear();
    }

    engine::Input& input() { return rig.hub.platform.input(); }
    void Press(Vec2 at) {
        input().QueuePointerDown(at);
        rig.hub.RunFrame();
    }
    void Move(Vec2 at) {
        input().QueuePointerMove(at);
        rig.hub.RunFrame();
    }
    void Release(Vec2 at) {
        input().QueuePointerUp(at);
        rig.hub.RunFrame();
    }
    // Press and release fall on separate frames, so the tap lasts one frame, far below the 0.25 s
    // that would turn it into a long press.
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }
    // All keys go down in one frame and come up in the next. Keys passed together are therefore
    // seen at the same time, which is what the cases on precedence need.
    void Keys(const std::vector<Key>& keys) {
        for (Key key : keys)
            input().QueueKeyDown(key);
        rig.hub.RunFrame();
        for (Key key : keys)
            input().QueueKeyUp(key);
        rig.hub.RunFrame();
    }
    // Reading empties the recorded events, so a second call right after the first returns nothing.
    Lines TakeLines() {
        Lines lines = rig.LogLines();
        rig.hub.events.clear();
        return lines;
    }
    int location() const { return rig.manager->locationNow(); }
    // Location 1 again, with no line left over.
    void BackToTheMiddle() {
        // Paging forward wraps, so the loop ends from any of the three locations: from 2 it goes
        // 0, then 1. The half second that follows outlasts the quarter second of a double tap, so
        // a tap of the case before cannot pair with the next press.
        while (location() != 1)
            rig.manager->ButtonNext();
        rig.hub.RunFor(0.5);
        TakeLines();
    }

    // Each location has one element with a single level of cost 10. Starting at the middle one, a
    // swipe to either side ends at a different location, 0 or 2, without wrapping.
    BuildingRig rig{{{{10}}, {{10}}, {{10}}}, {{"IndexLocationNow", 1}}};
};

TEST_F(BuildingInput, AQuickTapThenASecondWithinAQuarterSecondIsADoubleTap) {
    Open();
    Tap({100, 500});
    EXPECT_EQ(TakeLines(), (Lines{"tap mouse1- Side:True"}));
    Press({100, 500});
    EXPECT_EQ(TakeLines(), (Lines{"double tap"}));
    // The double tap was reported on the press and reset the count, so this release still logs a
    // tap, but with 0.
    Release({100, 500});
    EXPECT_EQ(TakeLines(), (Lines{"tap mouse0- Side:True"}));
    // The right half, from the middle pixel on.
    rig.hub.RunFor(0.5);
    Tap({320, 500});
    EXPECT_EQ(TakeLines(), (Lines{"tap mouse1- Side:False"}));
}

TEST_F(BuildingInput, ALateSecondPressClearsTheCountAndTheNextTwoMakeADoubleTap) {
    Open();
    Tap({100, 500});
    // Longer than the quarter second: the second press sets the count back to 0, and its release
    // logs 0. The third tap then counts as a first one, and the fourth press completes the pair.
    rig.hub.RunFor(0.3);
    Tap({100, 500});
    rig.hub.RunFor(0.05);
    Tap({100, 500});
    Press({100, 500});
    EXPECT_EQ(TakeLines(), (Lines{"tap mouse1- Side:True", "tap mouse0- Side:True",
                                  "tap mouse1- Side:True", "double tap"}));
}

TEST_F(BuildingInput, HoldingStillIsALongPressEveryFrameAndItsReleaseNoTap) {
    Open();
    Press({500, 300});
    // At 0.2 s the press is still short of the limit, so nothing may be logged yet.
    rig.hub.RunFor(0.2);
    EXPECT_TRUE(TakeLines().empty());
    rig.hub.RunFor(0.1); // past 0.25 s: frames 15 to 18 of the press
    const Lines held = TakeLines();
    EXPECT_EQ(held.size(), 4u);
    for (const std::string& line : held)
        EXPECT_EQ(line, "press mouse1- Side:False");
    // I and O only speak during a long press, with their own side.
    Keys({Key::I});
    // The key is down for one frame, and the held pointer speaks in both. The first frame
    // therefore gives two lines, the pointer's and the key's with the left side, and the frame of
    // the key's release gives the pointer's alone.
    EXPECT_EQ(TakeLines(), (Lines{"press mouse1- Side:False", "press mouse1- Side:True",
                                  "press mouse1- Side:False"}));
    // The frame of the release still counts as held, which gives one last press line in place of a
    // tap.
    Release({500, 300});
    EXPECT_EQ(TakeLines(), (Lines{"press mouse1- Side:False"}));
    rig.hub.RunFor(0.1);
    Keys({Key::O});
    EXPECT_TRUE(TakeLines().empty());
}

// Thresholds of 84.375 pixels across and 100 up and down on a 1080 x 1920 screen.
TEST_F(BuildingInput, OnAPhoneScreenASwipeIsADragPastTheScaledThreshold) {
    struct Case {
        Vec2 by;
        std::string line; // empty: no swipe
        int location;
    };
    const std::vector<Case> cases{
        {{90, 0}, "swipe right", 0},
        {{-90, 0}, "swipe left", 2},
        {{80, 0}, "", 1},
        {{84, 0}, "", 1},
        {{0, -101}, "swipe Up", 1},
        {{0, 101}, "swipe down", 1},
        {{0, -99}, "", 1},
    };
    Open(1080, 1920);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x) + ", " + std::to_string(c.by.y));
        BackToTheMiddle();
        const Vec2 from{540, 1000};
        Press(from);
        // The whole drag arrives in a single move, so the distance from the press decides, not the
        // speed or the number of steps.
        Move({from.x + c.by.x, from.y + c.by.y});
        Release({from.x + c.by.x, from.y + c.by.y});
        rig.hub.RunFor(0.5);
        // A drag too short or diagonal is no swipe, and no tap either.
        EXPECT_EQ(TakeLines(), c.line.empty() ? Lines{} : Lines{c.line});
        EXPECT_EQ(location(), c.location);
    }
}

// The thresholds scale with the screen: 50 across and up on 640 x 960, 56.25 across and 66.67 up
// on 720 x 1280.
TEST_F(BuildingInput, TheThresholdsScaleWithTheScreensWidthAndHeight) {
    struct Case {
        int width, height;
        Vec2 by;
        bool swipes;
    };
    // The pairs sit on both sides of each threshold. At 640 wide a drag of exactly 50 is not
    // enough and 51 is; at 720 the limit is 720 * 50 / 640 = 56.25, so 56 fails and 57 passes.
    for (const Case& c : {Case{640, 960, {51, 0}, true}, Case{640, 960, {50, 0}, false},
                          Case{640, 960, {0, -51}, true}, Case{640, 960, {0, -50}, false},
                          Case{720, 1280, {57, 0}, true}, Case{720, 1280, {56, 0}, false},
                          Case{720, 1280, {0, 67}, true}, Case{720, 1280, {0, 66}, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + ": " + std::to_string(c.by.x) + ", " +
                     std::to_string(c.by.y));
        rig.hub.scene.System<engine::Screen>().SetSize(c.width, c.height);
        // The screen is opened only while no frame has run. The later cases resize it while it is
        // showing, so the thresholds have to follow the current size and not the one at opening.
        if (rig.hub.scene.time.frameCount() == 0)
            Open(c.width, c.height);
        BackToTheMiddle();
        const Vec2 from{300, 600};
        Press(from);
        Move({from.x + c.by.x, from.y + c.by.y});
        Release({from.x + c.by.x, from.y + c.by.y});
        const Lines lines = TakeLines();
        EXPECT_EQ(!lines.empty() && lines[0].starts_with("swipe"), c.swipes);
        rig.hub.RunFor(0.5);
    }
}

// Neither axis leads: no swipe, and the press is still a tap.
TEST_F(BuildingInput, AnExactlyDiagonalDragIsNoSwipe) {
    Open(1080, 1920);
    // The second press comes late, which clears the double-tap count.
    for (const auto& [to, line] : {std::pair{Vec2{660, 880}, "tap mouse1- Side:False"},
                                   std::pair{Vec2{300, 1240}, "tap mouse0- Side:True"}}) {
        // Both drags are long enough on each axis, 120 and 240 pixels, but equal on the two. The
        // side comes from the release: the second press is at 540, the right half, yet its release
        // at 300 logs the left.
        Press({540, 1000});
        Move(to);
        Release(to);
        EXPECT_EQ(TakeLines(), (Lines{line}));
        EXPECT_EQ(location(), 1);
        rig.hub.RunFor(0.5);
    }
}

TEST_F(BuildingInput, OnePressSwipesOnceHoweverFarItGoes) {
    Open();
    Press({320, 480});
    // Five moves of 60 pixels each, every one longer than the threshold of 50. Were each a swipe,
    // the five turns from location 1 would end at 0 instead of 2.
    for (float x = 260; x >= 20; x -= 60)
        Move({x, 480});
    Release({20, 480});
    EXPECT_EQ(TakeLines(), (Lines{"swipe left"}));
    EXPECT_EQ(location(), 2);
}

TEST_F(BuildingInput, KeysStandInForTheGesturesAndOnlyTheFirstInTheTableCounts) {
    struct Case {
        std::vector<Key> keys;
        Lines lines;
        int location;
    };
    // The last three cases hold two keys at once. The order in which they were queued does not
    // matter: Escape wins over a K queued before it, and S over a D queued before it.
    const std::vector<Case> cases{
        {{Key::Escape}, {"double tap"}, 1},
        {{Key::Up}, {"swipe Up"}, 1},
        {{Key::W}, {"swipe Up"}, 1},
        {{Key::Down}, {"swipe down"}, 1},
        {{Key::S}, {"swipe down"}, 1},
        {{Key::Left}, {"swipe left"}, 2},
        {{Key::A}, {"swipe left"}, 2},
        {{Key::Right}, {"swipe right"}, 0},
        {{Key::D}, {"swipe right"}, 0},
        {{Key::I}, {}, 1},
        {{Key::O}, {}, 1},
        {{Key::K}, {"tap mouse0- Side:True"}, 1},
        {{Key::L}, {"tap mouse0- Side:False"}, 1},
        {{Key::Left, Key::K}, {"swipe left"}, 2},
        {{Key::K, Key::Escape}, {"double tap"}, 1},
        {{Key::D, Key::S}, {"swipe down"}, 1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? "nothing" : c.lines[0]);
        BackToTheMiddle();
        Keys(c.keys);
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_EQ(location(), c.location);
    }
}

TEST_F(BuildingInput, TheDetectorRunsOnlyWhileTheScreenIsShown) {
    Open();
    rig.hub.hub->ButScoreTab();
    Keys({Key::Left});
    Tap({100, 100});
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(location(), 1);
}

// The detector works on the pointer alone: a drag from a control pages, and the control, let go
// elsewhere, is not tapped.
TEST_F(BuildingInput, ADragThatBeginsOnAControlStillPages) {
    Open();
    const Vec2 from{320, 480};
    // Without a control under the starting point the test would pass without showing anything, so
    // it stops here.
    ASSERT_NE(rig.hub.ui.ButtonAt(from), nullptr);
    Press(from);
    Move({200, 480});
    Release({200, 480});
    EXPECT_EQ(TakeLines(), (Lines{"swipe left"}));
    EXPECT_EQ(location(), 2);
    // The swipe has already paged to location 2 by the time of the release, so a panel opened by
    // mistake would be looked for there.
    EXPECT_FALSE(rig.Panel(2).IsActiveSelf());
}

// The Score tab's release hides the screen before it sees that release.
TEST_F(BuildingInput, APressLeftUnseenWhenTheScreenHidIsNoLongPressWhenItShowsAgain) {
    Open();
    Press({100, 100});
    rig.hub.hub->ButScoreTab();
    Release({100, 100});
    rig.hub.hub->ButBuildTab();
    // Twice the time a long press needs. If the press from before the hiding were still
    // remembered, lines would appear here.
    rig.hub.RunFor(0.5);
    EXPECT_TRUE(TakeLines().empty());
    Tap({100, 100});
    EXPECT_EQ(TakeLines(), (Lines{"tap mouse1- Side:True"}));
}

} // namespace
