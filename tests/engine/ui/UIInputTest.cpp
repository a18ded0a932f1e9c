/*
 * Checks how queued pointer events turn into button taps, and what UIInput reports about the
 * pointer and about buttons bound to a given operation. Events wait in Input until RunFrame; then
 * a press is matched to the topmost button under it, and a release on that same button runs its
 * operation, which raises a Counter's hits. Tests therefore queue first, run a frame, and only
 * then read the results. Positions are mostly written in reference units and turned into pixels by
 * At, so they stay readable on a screen of another size.
 */
#include "engine/ui/UIInput.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Component;
using engine::Input;
using engine::Operations;
using engine::Scene;
using engine::SceneObject;
using engine::UIInput;
using engine::UIRect;
using engine::UIRoot;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60;

class Counter : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// A 1080 x 1920 screen, so reference and screen pixels differ, with two side-by-side buttons:
// "left" centred at reference (-150, 0) and "right" at (150, 0), 200 x 100 each.
class UIInputFixture : public testing::Test {
protected:
    UIInputFixture()
        : input(scene.System<Input>()), ui(scene.System<UIInput>()),
          uiRoot(scene.CreateObject("ui").AddComponent<UIRoot>()) {
        // The operation has to be registered before MakeButton runs, because Bind refuses an
        // unknown name.
        scene.operations().Add<Counter>("Hit", &Counter::Hit);
        scene.System<engine::Screen>().SetSize(1080, 1920);
        left = &MakeButton("left", {-150, 0}, "Hit");
        right = &MakeButton("right", {150, 0}, "Hit");
    }

    // Puts the Counter on the button's own object, so a test can get from the returned counter to
    // its Button through sceneObject(). Without a parent the button goes under the UI root, after
    // the ones already there, which places it above them. It has a UIRect but no graphic, and that
    // is enough to be hit.
    Counter& MakeButton(const std::string& name, Vec2 at, const std::string& operation,
                        SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : &uiRoot.sceneObject());
        o.transform().SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<UIRect>(200, 100);
        auto& counter = o.AddComponent<Counter>();
        o.AddComponent<Button>().Bind(counter, operation);
        return counter;
    }

    // Input takes screen pixels, so reference points go through here first. At 1.6875 pixels per
    // unit, x = -150 becomes 540 - 253.125 = 286.875.
    Vec2 At(Vec2 reference) const { return uiRoot.ReferenceToScreenPoint(reference); }

    Scene scene;
    Input& input;
    UIInput& ui;
    UIRoot& uiRoot;
    // Null until the constructor body makes the buttons.
    Counter* left = nullptr;
    Counter* right = nullptr;
};

// Pointer gestures as frames of events: 'd', 'm', 'u' for down, move, up, each with a place:
// 'L' and 'R' are the buttons' centres, 'l' the left button's edge, '_' empty space.
struct Gesture {
    std::string name;
    std::vector<std::string> frames; // e.g. {"dL", "mR uL"}
    int leftTaps, rightTaps;
};

class UIInputGestures : public UIInputFixture, public testing::WithParamInterface<Gesture> {
protected:
    // The left button covers x from -250 to -50 and y from -50 to 50, so 'l' is one unit inside
    // its corner. Unlisted letters also mean empty space, so a mistyped place does not fail by
    // itself.
    Vec2 Place(char c) const {
        switch (c) {
        case 'L':
            return At({-150, 0});
        case 'R':
            return At({150, 0});
        case 'l':
            return At({-249, 49});
        default:
            return At({0, 300});
        }
    }
    void Queue(const std::string& frame) {
        // Events are two characters and a space, hence the step of 3: "dR uL" is read at 0 and 3.
        // Writing i + 1 < size() rather than subtracting from the unsigned size keeps an empty
        // frame from wrapping around; it queues nothing.
        for (std::size_t i = 0; i + 1 < frame.size(); i += 3) {
            const Vec2 p = Place(frame[i + 1]);
            if (frame[i] == 'd')
                input.QueuePointerDown(p);
            else if (frame[i] == 'u')
                input.QueuePointerUp(p);
            else
                input.QueuePointerMove(p);
        }
    }
};

TEST_P(UIInputGestures, TapOnlyWhenPressAndReleaseHitTheSameButton) {
    for (const std::string& frame : GetParam().frames) {
        Queue(frame);
        scene.RunFrame(kFrame);
    }
    EXPECT_EQ(left->hits, GetParam().leftTaps);
    EXPECT_EQ(right->hits, GetParam().rightTaps);
}

// Events within a frame are handled one by one, or "dR uR dR uR" could not give two taps. In
// RepeatedPressKeepsTheFirst the second press does not replace left as the pressed button, so the
// release over right matches nothing. The names become test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    UIInput, UIInputGestures,
    testing::Values(Gesture{"AcrossFrames", {"dL", "", "uL"}, 1, 0},
                    Gesture{"WithinOneFrame", {"dL uL"}, 1, 0},
                    Gesture{"TwoTapsInOneFrame", {"dR uR dR uR"}, 0, 2},
                    Gesture{"ReleasedOnTheEdge", {"dL", "ul"}, 1, 0},
                    Gesture{"DraggedAwayAndBack", {"dL", "mR", "m_", "uL"}, 1, 0},
                    Gesture{"PressOneReleaseOther", {"dL", "mR", "uR"}, 0, 0},
                    Gesture{"PressOneReleaseOtherInOneFrame", {"dR uL"}, 0, 0},
                    Gesture{"PressOutsideReleaseOn", {"d_", "uL"}, 0, 0},
                    Gesture{"PressOnReleaseOutside", {"dL", "u_"}, 0, 0},
                    Gesture{"RepeatedPressKeepsTheFirst", {"dL", "dR", "uR"}, 0, 0},
                    Gesture{"ReleaseWithoutPress", {"uL", "uL"}, 0, 0}),
    [](const testing::TestParamInfo<Gesture>& param) { return param.param.name; });

TEST_F(UIInputFixture, TopmostButtonTakesThePointer) {
    // "cover" overlaps the right half of "left" and comes later, so it is drawn above it.
    Counter& cover = MakeButton("cover", {-100, 0}, "Hit");
    auto tap = [&](Vec2 reference) {
        input.QueuePointerDown(At(reference));
        input.QueuePointerUp(At(reference));
        scene.RunFrame(kFrame);
    };
    // The cover spans x from -200 to 0 and left from -250 to -50, so -120 lies in both and -240
    // only in left.
    tap({-120, 0});
    EXPECT_EQ(cover.hits, 1);
    EXPECT_EQ(left->hits, 0);
    tap({-240, 0});
    EXPECT_EQ(left->hits, 1) << "outside the cover the button below is reachable";

    cover.sceneObject().GetComponent<Button>()->SetInteractable(false);
    tap({-120, 0});
    EXPECT_EQ(left->hits, 2) << "a disabled button lets the pointer through";
    cover.sceneObject().GetComponent<Button>()->SetInteractable(true);
    cover.sceneObject().SetActive(false);
    tap({-120, 0});
    EXPECT_EQ(left->hits, 3);
    EXPECT_EQ(cover.hits, 1);
    // ButtonAt takes screen pixels and has to agree with where the taps went.
    EXPECT_EQ(ui.ButtonAt(At({-120, 0})), left->sceneObject().GetComponent<Button>());
}

TEST_F(UIInputFixture, NoTapWhenThePressedButtonChangedBeforeRelease) {
    input.QueuePointerDown(At({-150, 0}));
    scene.RunFrame(kFrame);
    // The press is already recorded by now. Switching the button back on after the release must
    // not bring the tap back.
    left->sceneObject().SetActive(false);
    input.QueuePointerUp(At({-150, 0}));
    scene.RunFrame(kFrame);
    left->sceneObject().SetActive(true);
    EXPECT_EQ(left->hits, 0) << "inactive at release";

    input.QueuePointerDown(At({150, 0}));
    scene.RunFrame(kFrame);
    scene.Destroy(right->sceneObject());
    // This frame lets the old button go before one of the same size is made in the same place, so
    // matching the release by position alone would count a tap. The old counter is gone too, so
    // right must not be used from here on.
    scene.RunFrame(kFrame);
    Counter& newRight = MakeButton("right again", {150, 0}, "Hit");
    input.QueuePointerUp(At({150, 0}));
    scene.RunFrame(kFrame);
    EXPECT_EQ(newRight.hits, 0) << "a button made after the press was not pressed";
}

TEST(UIInputOrder, TapsInTheFrameThePointerIsReleasedEvenIfInputWasNotCreated) {
    Scene scene;
    scene.operations().Add<Counter>("Hit", &Counter::Hit);
    // UIInput is requested before Input, the reverse of the fixture, so the order of creation must
    // not decide which of them runs first in a frame.
    UIInput& ui = scene.System<UIInput>();
    SceneObject& root = scene.CreateObject("ui");
    root.AddComponent<UIRoot>();
    SceneObject& b = scene.CreateObject("b", &root);
    // Fills the whole 640 x 960 reference area, so the press at {320, 480} lands on it without a
    // screen size being set.
    b.AddComponent<UIRect>(640, 960);
    auto& counter = b.AddComponent<Counter>();
    b.AddComponent<Button>().Bind(counter, "Hit");

    // Seen from Update: the tap must already have happened in this frame's Input phase.
    struct Probe : Component {
        // Has to be set before the first frame, since Update reads through it unchecked.
        Counter* counter = nullptr;
        // Starts at -1 so that an Update that never ran differs from one that saw no hits.
        int seen = -1;
        void Update() override { seen = counter->hits; }
    };
    auto& probe = scene.CreateObject("probe").AddComponent<Probe>();
    probe.counter = &counter;

    Input& input = scene.System<Input>();
    input.QueuePointerDown({320, 480});
    input.QueuePointerUp({320, 480});
    scene.RunFrame(kFrame);
    EXPECT_EQ(probe.seen, 1);
    EXPECT_EQ(&ui, scene.FindSystem<UIInput>());
}

TEST_F(UIInputFixture, PointerOverUI) {
    SceneObject& panel = scene.CreateObject("panel", &uiRoot.sceneObject());
    panel.transform().SetLocalPosition({0, 300, 0});
    panel.AddComponent<UIRect>(300, 100);
    auto& image = panel.AddComponent<engine::Image>();
    SceneObject& label = scene.CreateObject("label", &uiRoot.sceneObject());
    label.transform().SetLocalPosition({0, -300, 0});
    label.AddComponent<UIRect>(300, 100);
    label.AddComponent<engine::Text>().text = "score";

    struct Case {
        const char* name;
        Vec2 reference;
        bool over;
    };
    // pointerOverUI is worked out during a frame, so each case moves the pointer and runs one
    // before asking.
    auto check = [&](const char* when, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            input.QueuePointerMove(At(c.reference));
            scene.RunFrame(kFrame);
            EXPECT_EQ(ui.pointerOverUI(), c.over) << when << ": " << c.name;
        }
    };
    // Buttons and images count as interface, plain text does not. The panel covers y from 250 to
    // 350, so {0, 450} is clear of it.
    check("all shown", {{"button", {-150, 0}, true},
                        {"image", {100, 300}, true},
                        {"text", {0, -300}, false},
                        {"nothing", {0, 450}, false}});
    // A disabled button still counts as interface although taps pass through it, whereas a
    // disabled image no longer counts.
    left->sceneObject().GetComponent<Button>()->SetInteractable(false);
    image.SetEnabled(false);
    check("disabled",
          {{"disabled button", {-150, 0}, true}, {"disabled image", {100, 300}, false}});
    // The right button is used here because it is still interactable, so only the disabled root
    // can explain the result.
    uiRoot.SetEnabled(false);
    check("no uiRoot", {{"button", {150, 0}, false}});
}

class Closer : public Component {
public:
    void Close() { sceneObject().SetActive(false); }
};

// A tap that closes its own box in the frame it lands: the press still counts as over the
// interface, so the play area uncovered by the box does not take it too.
TEST_F(UIInputFixture, PressOverUIIsJudgedAtThePress) {
    scene.operations().Add<Closer>("Close", &Closer::Close);
    SceneObject& box = scene.CreateObject("box", &uiRoot.sceneObject());
    box.transform().SetLocalPosition({0, 300, 0});
    box.AddComponent<UIRect>(300, 100);
    box.AddComponent<Button>().Bind(box.AddComponent<Closer>(), "Close");
    input.QueuePointerDown(At({0, 300}));
    input.QueuePointerUp(At({0, 300}));
    // The first release closes the box, so this press, at the same place in the same frame, finds
    // nothing there. PressBeganOverUI numbers the frame's presses from 0, while pointerOverUI
    // gives the state once all three events are handled.
    input.QueuePointerDown(At({0, 300}));
    scene.RunFrame(kFrame);
    EXPECT_FALSE(box.IsActiveSelf());
    EXPECT_FALSE(ui.pointerOverUI());
    EXPECT_TRUE(ui.PressBeganOverUI(0));
    EXPECT_FALSE(ui.PressBeganOverUI(1)) << "the second press found the box closed";
    EXPECT_FALSE(ui.PressBeganOverUI(2)) << "no third press";
    scene.RunFrame(kFrame);
    EXPECT_FALSE(ui.PressBeganOverUI(0)) << "presses are this frame's only";
}

TEST_F(UIInputFixture, FindsButtonsByBoundOperation) {
    // A second name for the same method: left and right are bound as "Hit" and must not turn up,
    // so the search goes by name and not by the method behind it.
    scene.operations().Add<Counter>("Play", &Counter::Hit);
    SceneObject& menu = scene.CreateObject("menu", &uiRoot.sceneObject());
    SceneObject& pause = scene.CreateObject("pause", &uiRoot.sceneObject());
    Counter& menuPlay = MakeButton("play", {0, 200}, "Play", &menu);
    // Both buttons lie at the same place, and pause was created after menu, so its button is the
    // topmost while both are active.
    Counter& pausePlay = MakeButton("resume", {0, 200}, "Play", &pause);
    Button* menuButton = menuPlay.sceneObject().GetComponent<Button>();
    Button* pauseButton = pausePlay.sceneObject().GetComponent<Button>();

    EXPECT_EQ(ui.ButtonsBoundTo("Play"), (std::vector<Button*>{menuButton, pauseButton}));
    EXPECT_EQ(ui.FindButton("Play"), pauseButton) << "the topmost of the active ones";
    pause.SetActive(false);
    EXPECT_EQ(ui.FindButton("Play"), menuButton);
    EXPECT_TRUE(ui.Click("Play"));
    EXPECT_EQ(menuPlay.hits, 1);
    EXPECT_EQ(pausePlay.hits, 0);

    menuButton->SetInteractable(false);
    EXPECT_EQ(ui.FindButton("Play"), menuButton) << "found, so a script can say it is disabled";
    EXPECT_FALSE(ui.Click("Play"));
    menu.SetActive(false);
    EXPECT_EQ(ui.FindButton("Play"), nullptr);
    EXPECT_EQ(ui.ButtonsBoundTo("Play").size(), 2u) << "inactive ones are still listed";
    EXPECT_FALSE(ui.Click("Nowhere"));
    // The one successful Click is the only hit; the refused ones must not have run anything.
    EXPECT_EQ(menuPlay.hits + pausePlay.hits, 1);
}

} // namespace
