/*
 * Builds the game's own shipped scene on a headless platform and checks it as a player would meet
 * it, through taps and keys at real positions on the screen. ShippedGame sets the window size,
 * builds the scene over an in-memory save and runs two frames, so a test begins with the widgets
 * already settled. The first tests follow sound, pause and tap hint through input frames to their
 * effects on saves, audio, sprites and clock. The ShippedWindow tests send no input: they compare
 * world bounds with the camera's view, and UI placements with the window, at several window sizes.
 */
#include "../content/ContentPack.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRoot.h"
#include "game/content/Content.h"
#include "game/content/SceneSetup.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/hero/PlayerManager.h"
#include "game/widgets/GamePause.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::testing::MemoryStore;
using game::testing::SavedValue;
using Saved = std::vector<std::pair<std::string, SavedValue>>;

// The static is filled on the first call and then shared, so the content is loaded once per test
// process. It is const because each ShippedGame builds its scene from this same object, and a
// change made by one test would leak into the next.
const game::Content& ShippedContent() {
    static const game::Content content = game::LoadContent(game::testing::ShippedContent());
    return content;
}

// The shipped content on a screen of the given size, level 1 by default (no opening message).
class ShippedGame {
public:
    // The default save holds only a level, so a test that names no save starts without an
    // "AudioGame" value. Passing a save replaces the default whole: a test that adds a sound
    // setting must repeat "LevelNow" to stay on level 1.
    explicit ShippedGame(const Saved& saved = {{"LevelNow", 1}}, int width = 640, int height = 960)
        : platform(scene), ui(scene.System<engine::UIInput>()) {
        // The size is set before the scene is built and before any frame runs, so nothing is laid
        // out for another window first.
        scene.System<engine::Screen>().SetSize(width, height);
        built = game::SetUpScene(scene, ShippedContent(), {3, MemoryStore(saved)});
        // Widgets show saved settings and fit themselves to the screen in their frame updates, so
        // checks made before any frame would see the raw scene values.
        platform.RunFrames(2);
    }

    engine::UIRoot& uiRoot() const { return *built.uiRoot->GetComponent<engine::UIRoot>(); }
    // A path below the UI root ("SoundButton"), or from a world root ("MainCamera/EdgeLeft").
    engine::SceneObject& Find(const std::string& path) const {
        // The UI root is searched first, so a UI path wins over a world object of the same name.
        // Otherwise "Bounds/MaxLeft" splits at the slash: the scene finds "Bounds", which then
        // finds "MaxLeft" below itself. A path without a slash, such as "Ground", names the world
        // root itself.
        engine::SceneObject* found = built.uiRoot->FindPath(path);
        const std::size_t slash = path.find('/');
        engine::SceneObject* root = scene.Find(path.substr(0, slash));
        if (!found && root)
            found = slash == std::string::npos ? root : root->FindPath(path.substr(slash + 1));
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    engine::Vec2 Centre(const engine::SceneObject& element) const {
        return uiRoot().PlacementOf(element).center;
    }
    // A press and a release at the centre of the element, over real frames.
    void Tap(const engine::SceneObject& element) { TapAt(Centre(element)); }
    // Press and release fall in separate frames, so each tap moves the game on by two frames, and
    // checks after it see the state once the release has been handled.
    void TapAt(engine::Vec2 at) {
        platform.input().QueuePointerDown(at);
        platform.RunFrame();
        platform.input().QueuePointerUp(at);
        platform.RunFrame();
    }
    engine::SceneObject& hint() const { return Find("tapHint/Hand"); }

    // Members are initialised in this order, and both the platform and the UI input are made from
    // the scene, so the scene must stay first.
    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::UIInput& ui;
    game::BuiltScene built;
};

TEST(ShippedWidgets, TheSoundButtonSavesTheChoiceAndPausesAllAudio) {
    ShippedGame s;
    engine::SceneObject& button = s.Find("SoundButton");
    // Asks which button a pointer at this spot would hit, so a control lying over the sound button
    // fails here rather than as a puzzling tap.
    EXPECT_EQ(s.ui.ButtonAt(s.Centre(button)), button.GetComponent<engine::Button>());
    auto* image = button.GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, "ui_button_sound_on");
    s.Tap(button);
    // The fallback of -1 tells a missing save from a saved 0.
    EXPECT_EQ(s.scene.System<engine::Prefs>().GetInt(game::SaveKeys::AudioGame, -1), 0);
    EXPECT_EQ(image->sprite, "ui_button_sound_off");
    EXPECT_TRUE(s.scene.System<engine::Audio>().paused());
}

TEST(ShippedWidgets, ASavedSoundOffIsShownAndHeldFromTheStart) {
    ShippedGame s({{"LevelNow", 1}, {game::SaveKeys::AudioGame, 0}});
    EXPECT_EQ(s.Find("SoundButton").GetComponent<engine::Image>()->sprite, "ui_button_sound_off");
    EXPECT_TRUE(s.scene.System<engine::Audio>().paused());
}

TEST(ShippedWidgets, ThePauseButtonOpensThePauseBoxAndResumeClosesIt) {
    ShippedGame s;
    engine::SceneObject& box = s.Find("pauseMenu/boxPause");
    EXPECT_FALSE(box.IsActiveSelf());
    s.Tap(s.Find("pauseMenu/PauseButton"));
    // Stops the test here if the pause failed, since the later steps need the open box.
    ASSERT_TRUE(game::IsGamePaused(s.scene));
    EXPECT_TRUE(box.IsActive());
    EXPECT_EQ(s.Find("pauseMenu/boxPause/Panel/Title").GetComponent<engine::Text>()->text,
              "Paused");
    EXPECT_EQ(s.scene.time.timeScale(), 0);
    // Every other control of the screen lies under the shade.
    for (const char* covered : {"SoundButton", "tapHint/Hand", "pauseMenu/PauseButton"})
        EXPECT_EQ(s.ui.ButtonAt(s.Centre(s.Find(covered))), box.GetComponent<engine::Button>())
            << covered;
    // This tap has to work while the time scale is 0.
    s.Tap(s.Find("pauseMenu/boxPause/Panel/Resume"));
    EXPECT_FALSE(game::IsGamePaused(s.scene));
    EXPECT_FALSE(box.IsActiveSelf());
    EXPECT_EQ(s.scene.time.timeScale(), 1);
}

TEST(ShippedWidgets, EscapeOpensAndClosesThePauseBox) {
    ShippedGame s;
    for (bool paused : {true, false}) {
        // Key down and key up are queued for the same frame, so even a press that short must
        // count. The first pass expects the pause, the second the resume.
        s.platform.input().QueueKeyDown(engine::Key::Escape);
        s.platform.input().QueueKeyUp(engine::Key::Escape);
        s.platform.RunFrame();
        EXPECT_EQ(game::IsGamePaused(s.scene), paused);
        EXPECT_EQ(s.Find("pauseMenu/boxPause").IsActiveSelf(), paused);
    }
}

// The tutorial's message takes the first tap; the hint comes once it is gone and stays until
// the tap that starts the run.
TEST(ShippedWidgets, TheTapHintWaitsForTheMessageThenShowsUntilTheFirstTap) {
    // The empty save must be passed outright, as leaving it out would bring in the default of
    // level 1.
    ShippedGame s(Saved{}); // level 0, the tutorial
    s.platform.RunFor(0.5);
    EXPECT_FALSE(s.hint().IsActiveSelf()) << "hidden under the opening message";
    // The centre of the default 640 by 960 window.
    s.TapAt({320, 480});
    s.platform.RunFor(0.5);
    ASSERT_TRUE(s.hint().IsActiveSelf());
    s.TapAt({320, 480});
    EXPECT_TRUE(s.scene.Find("Hero")->GetComponent<game::PlayerManager>()->isStartGame);
    s.platform.RunFrame();
    EXPECT_FALSE(s.hint().IsActiveSelf());
}

TEST(ShippedWidgets, TheTapHintFlipsItsPicturesAndATapOnItStartsTheRun) {
    ShippedGame s;
    ASSERT_TRUE(s.hint().IsActiveSelf());
    // A set drops order and repeats, so the comparison below fails on a picture that never came up
    // and equally on one that does not belong.
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        s.platform.RunFrame();
        shown.insert(s.hint().GetComponent<engine::Image>()->sprite);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"ui_tap_hint_0", "ui_tap_hint_1", "ui_tap_hint_2"}));
    s.Tap(s.hint());
    EXPECT_TRUE(s.scene.Find("Hero")->GetComponent<game::PlayerManager>()->isStartGame);
}

struct ScreenCase {
    int width;
    int height;
};

// Each TEST_P on this fixture runs once for every window size listed at the end.
class ShippedWindow : public testing::TestWithParam<ScreenCase> {};

// On every screen: the edge decorations hug the edges, the sky and cloud layers span the view,
// the hero's whole steering range is in view, and the corner controls are on screen.
TEST_P(ShippedWindow, FitsWithoutClippingThePlayArea) {
    const ScreenCase& c = GetParam();
    ShippedGame s({{"LevelNow", 1}}, c.width, c.height);
    // The view is in world units, while the UI placements further down are in window pixels, so
    // each is compared only with its own kind.
    const engine::Bounds view = engine::Camera::Main(s.scene)->viewBounds();
    EXPECT_FLOAT_EQ(s.Find("MainCamera/EdgeLeft").transform().position().x, view.min.x);
    EXPECT_FLOAT_EQ(s.Find("MainCamera/EdgeRight").transform().position().x, view.max.x);
    for (const char* layer : {"SkyScenery/Sky", "ParallaxFar", "ParallaxNear"})
        EXPECT_GE(s.Find(layer).GetComponent<engine::SpriteRenderer>()->bounds().size().x,
                  view.size().x - 1e-4f)
            << layer;
    // The bounds markers limit the hero's centre, so half its width is added outwards: a left
    // marker at -3 needs a view reaching to -3.5 or further.
    constexpr float kHeroHalfWidth = 0.5f;
    EXPECT_GE(s.Find("Bounds/MaxLeft").transform().position().x - kHeroHalfWidth, view.min.x);
    EXPECT_LE(s.Find("Bounds/MaxRight").transform().position().x + kHeroHalfWidth, view.max.x);
    for (const char* control : {"SoundButton", "pauseMenu/PauseButton"}) {
        // A placement gives centre and full size, so half the size leads to each edge: a control
        // 72 wide centred at 604 ends at 640, which still fits a window 640 wide.
        const engine::UIRoot::Placement p = s.uiRoot().PlacementOf(s.Find(control));
        EXPECT_GE(p.center.x - p.size.x / 2, 0) << control;
        EXPECT_LE(p.center.x + p.size.x / 2, static_cast<float>(c.width)) << control;
        EXPECT_GE(p.center.y - p.size.y / 2, 0) << control;
    }
}

// At the level's start the scenery fills the whole window: the sky the view, the ground and
// the hills (with their side copies) its width.
TEST_P(ShippedWindow, TheSceneryFillsTheWindowAtTheStart) {
    const ScreenCase& c = GetParam();
    ShippedGame s({{"LevelNow", 1}}, c.width, c.height);
    const engine::Bounds view = engine::Camera::Main(s.scene)->viewBounds();
    const engine::Bounds sky =
        s.Find("SkyScenery/Sky").GetComponent<engine::SpriteRenderer>()->bounds();
    EXPECT_LE(sky.min.y, view.min.y);
    EXPECT_GE(sky.max.y, view.max.y);
    EXPECT_LE(sky.min.x, view.min.x);
    EXPECT_GE(sky.max.x, view.max.x);
    for (const auto& [left, right] : {std::pair{"Ground/GroundLeft", "Ground/GroundRight"},
                                      {"HillsScenery/HillsLeft", "HillsScenery/HillsRight"}}) {
        // Only the outer edge of each side copy is compared, the left copy's left and the right
        // copy's right.
        EXPECT_LE(s.Find(left).GetComponent<engine::SpriteRenderer>()->bounds().min.x, view.min.x)
            << left;
        EXPECT_GE(s.Find(right).GetComponent<engine::SpriteRenderer>()->bounds().max.x, view.max.x)
            << right;
    }
    EXPECT_LE(s.Find("Ground").GetComponent<engine::SpriteRenderer>()->bounds().min.y, view.min.y)
        << "sky below the ground";
}

// The HUD keeps to the window: every plate and button on screen, and the plates, even at the
// height of their pulse (1.25), never slide under a button.
TEST_P(ShippedWindow, TheHudLiesOnScreenAndItsPlatesClearTheButtons) {
    const ScreenCase& c = GetParam();
    ShippedGame s({{"LevelNow", 1}}, c.width, c.height);
    // Scales an element's box about its centre, as a pulse would: a plate of 200 by 80 at 1.25
    // becomes 250 by 100, reaching 125 and 50 from the centre.
    auto box = [&](const char* path, float scale) {
        const engine::UIRoot::Placement p = s.uiRoot().PlacementOf(s.Find(path));
        const engine::Vec2 half{p.size.x * scale / 2, p.size.y * scale / 2};
        return engine::Bounds{{p.center.x - half.x, p.center.y - half.y},
                              {p.center.x + half.x, p.center.y + half.y}};
    };
    const char* plates[] = {"panelScore", "panelBonus", "panelCancel", "panelItem", "KeyCounter"};
    const char* buttons[] = {"SoundButton", "pauseMenu/PauseButton"};
    // These are the plates and buttons above joined in one list, so a new HUD element has to be
    // added in both places.
    for (const char* element : {"panelScore", "panelBonus", "panelCancel", "panelItem",
                                "KeyCounter", "SoundButton", "pauseMenu/PauseButton"}) {
        // Taken at rest size, so a plate may cross the window's edge at the height of its pulse
        // and still pass.
        const engine::Bounds b = box(element, 1);
        EXPECT_GE(b.min.x, 0) << element;
        EXPECT_GE(b.min.y, 0) << element;
        EXPECT_LE(b.max.x, static_cast<float>(c.width)) << element;
        EXPECT_LE(b.max.y, static_cast<float>(c.height)) << element;
    }
    for (const char* plate : plates)
        for (const char* button : buttons) {
            const engine::Bounds p = box(plate, 1.25f), b = box(button, 1);
            // Boxes overlap only if they cross on both axes. The comparisons are strict, so a
            // plate ending at 500 beside a button starting at 500 merely touches and passes.
            const bool overlap =
                p.min.x < b.max.x && b.min.x < p.max.x && p.min.y < b.max.y && b.min.y < p.max.y;
            EXPECT_FALSE(overlap) << plate << " under " << button;
        }
}

INSTANTIATE_TEST_SUITE_P(Windows, ShippedWindow,
                         testing::Values(ScreenCase{640, 960}, ScreenCase{1080, 1920},
                                         ScreenCase{1536, 2048}, ScreenCase{1080, 2340},
                                         ScreenCase{1280, 720}, ScreenCase{1920, 1080},
                                         ScreenCase{320, 480}),
                         [](const testing::TestParamInfo<ScreenCase>& param) {
                             // Gives names such as "640x960". GoogleTest wants them unique within
                             // the suite, so a size may be listed only once.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
