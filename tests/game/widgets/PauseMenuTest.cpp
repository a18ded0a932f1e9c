#include "../fixtures/HeroRig.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"
#include "game/flow/SaveKeys.h"
#include "game/hero/PlayerManager.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/GamePause.h"
#include "game/widgets/PauseMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Key;
using game::IsGamePaused;
using game::testing::HeroRig;

// The hero rig with a pause menu on its UI root, as the shipped UI has it: a pause button in a
// corner, and the pause box, a shade over the whole UI root that is itself a control, with a
// resume button in it.
class PauseRig : public testing::Test {
protected:
    PauseRig() {
        engine::SceneObject& menuObject = rig.scene.CreateObject("pauseMenu", rig.uiRoot);
        menu = &menuObject.AddComponent<game::PauseMenu>();
        pauseButton = &Control("PauseButton", menuObject, {270, 420}, {72, 72}, "ButPause");
        box = &Control("boxPause", menuObject, {0, 0}, {640, 960}, "ButPause");
        box->SetActive(false);
        resumeButton = &Control("Resume", *box, {0, -60}, {220, 80}, "ButResume");
        menu->boxPause = box;
        rig.RunFrame();
        rig.ClearEvents();
    }

    engine::SceneObject& Control(const std::string& name, engine::SceneObject& parent,
                                 engine::Vec2 at, engine::Vec2 size, const std::string& op) {
        engine::SceneObject& o = rig.scene.CreateObject(name, &parent);
        o.transform().SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<engine::UIRect>(size.x, size.y);
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::Button>().Bind(*menu, op);
        return o;
    }

    void Key(engine::Key key) {
        input().QueueKeyDown(key);
        rig.RunFrame();
        input().QueueKeyUp(key);
        rig.RunFrame();
    }
    // A finger's tap at the centre of a control, over real frames.
    void Tap(const engine::SceneObject& control) {
        const engine::Vec2 at =
            rig.uiRoot->GetComponent<engine::UIRoot>()->PlacementOf(control).center;
        input().QueuePointerDown(at);
        rig.RunFrame();
        input().QueuePointerUp(at);
        rig.RunFrame();
    }
    engine::Input& input() { return rig.platform.input(); }
    engine::Audio& audio() { return rig.scene.System<engine::Audio>(); }
    float timeScale() const { return rig.scene.time.timeScale(); }
    std::size_t Count(const std::string& event) const { return rig.Events(event).size(); }

    HeroRig rig;
    game::PauseMenu* menu = nullptr;
    engine::SceneObject* pauseButton = nullptr;
    engine::SceneObject* box = nullptr;
    engine::SceneObject* resumeButton = nullptr;
};

TEST_F(PauseRig, EscapePausesAndEscapeAgainResumes) {
    Key(Key::Escape);
    EXPECT_TRUE(IsGamePaused(rig.scene));
    EXPECT_TRUE(box->IsActiveSelf());
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(audio().paused());
    EXPECT_EQ(Count("pause"), 1u);

    const double clock = rig.scene.time.time();
    rig.RunFor(1);
    EXPECT_EQ(rig.scene.time.time(), clock) << "the game clock stands still";

    Key(Key::Escape);
    EXPECT_FALSE(IsGamePaused(rig.scene));
    EXPECT_FALSE(box->IsActiveSelf());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(audio().paused());
    EXPECT_EQ(Count("resume"), 1u);
}

// The controls work at time scale 0: the box's resume button takes a finger's tap.
// The pause box shows alone: the listed boxes that were open hide under it and come back at
// the resume; those that were closed stay closed.
TEST_F(PauseRig, TheOpenBoxesHideUnderThePauseAndComeBackAtTheResume) {
    engine::SceneObject& open = rig.scene.CreateObject("boxSaveMe", rig.uiRoot);
    engine::SceneObject& closed = rig.scene.CreateObject("boxMessage", rig.uiRoot);
    closed.SetActive(false);
    menu->listBoxes = {&open, &closed, box};

    game::PauseGame(rig.scene);
    EXPECT_TRUE(box->IsActiveSelf());
    EXPECT_FALSE(open.IsActiveSelf());
    EXPECT_FALSE(closed.IsActiveSelf());

    game::ResumeGame(rig.scene);
    EXPECT_FALSE(box->IsActiveSelf());
    EXPECT_TRUE(open.IsActiveSelf());
    EXPECT_FALSE(closed.IsActiveSelf());

    // A box hidden by a pause and destroyed before the resume is simply gone.
    game::PauseGame(rig.scene);
    rig.scene.DestroyNow(open);
    game::ResumeGame(rig.scene);
    EXPECT_FALSE(IsGamePaused(rig.scene));
}

TEST_F(PauseRig, ThePauseAndResumeButtonsTakeTaps) {
    Tap(*pauseButton);
    EXPECT_TRUE(IsGamePaused(rig.scene));
    EXPECT_EQ(rig.ui.ButtonAt(
                  rig.uiRoot->GetComponent<engine::UIRoot>()->PlacementOf(*pauseButton).center),
              box->GetComponent<engine::Button>())
        << "the shade covers every control below it";
    Tap(*resumeButton);
    EXPECT_FALSE(IsGamePaused(rig.scene));
    EXPECT_FALSE(box->IsActiveSelf());
}

class PauseTimeScale : public PauseRig, public testing::WithParamInterface<float> {};

// The game sets the time scale itself (0 while a rewarded video plays): the resume gives back
// what it was, not 1.
TEST_P(PauseTimeScale, IsRestoredAtTheResume) {
    rig.scene.time.SetTimeScale(GetParam());
    game::PauseGame(rig.scene);
    rig.RunFrames(3);
    EXPECT_EQ(timeScale(), 0);
    game::ResumeGame(rig.scene);
    EXPECT_EQ(timeScale(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scales, PauseTimeScale, testing::Values(1.0f, 0.5f, 0.0f));

// A video that ends while paused sets 1: the clock stays stopped until the resume, which then
// brings back 1, not the 0 of before (the game would stay frozen).
TEST_F(PauseRig, AScaleTheGameSetsWhilePausedIsWhatTheResumeBringsBack) {
    rig.scene.time.SetTimeScale(0);
    game::PauseGame(rig.scene);
    rig.RunFrame();
    rig.scene.time.SetTimeScale(1);
    rig.RunFrame();
    const double clock = rig.scene.time.time();
    rig.RunFrames(5);
    EXPECT_EQ(rig.scene.time.time(), clock);
    EXPECT_EQ(timeScale(), 0);
    game::ResumeGame(rig.scene);
    EXPECT_EQ(timeScale(), 1);
}

// A second pause must not take the paused scale 0 for the one to restore.
TEST_F(PauseRig, PausingTwiceIsOnePause) {
    game::PauseGame(rig.scene);
    rig.RunFrame();
    game::PauseGame(rig.scene);
    Tap(*pauseButton); // under the shade, itself bound to the pause
    EXPECT_EQ(Count("pause"), 1u);
    game::ResumeGame(rig.scene);
    EXPECT_FALSE(IsGamePaused(rig.scene));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(audio().paused());
}

TEST_F(PauseRig, ResumingWhenNotPausedChangesNothing) {
    rig.scene.time.SetTimeScale(0.5f);
    audio().SetPaused(true);
    game::ResumeGame(rig.scene);
    EXPECT_EQ(timeScale(), 0.5f);
    EXPECT_TRUE(audio().paused());
    EXPECT_EQ(Count("resume"), 0u);
}

// Nothing reaches the hero while paused: no tap starts the run, no key moves it; afterwards
// the play area works again.
TEST_F(PauseRig, InputToThePlayAreaIsIgnoredWhilePaused) {
    game::PauseGame(rig.scene);
    rig.Press(2);
    rig.RunFrame();
    rig.Release(2);
    rig.RunFrame();
    Key(Key::Space);
    input().QueueKeyDown(Key::Left);
    rig.RunFrames(20);
    input().QueueKeyUp(Key::Left);
    rig.RunFrame();
    EXPECT_FALSE(rig.player->isStartGame);
    EXPECT_TRUE(rig.Events("jump").empty());
    EXPECT_FLOAT_EQ(rig.X(), 0);

    game::ResumeGame(rig.scene);
    Key(Key::Space);
    EXPECT_TRUE(rig.player->isStartGame);
}

// A drag under way when the pause comes is dropped: its release came while paused, so after
// the resume a pointer merely moving over the play area must not steer.
TEST_F(PauseRig, ADragUnderWayIsDroppedByThePause) {
    rig.player->isStartGame = true;
    rig.player->isFlying = true;
    rig.Press(0);
    rig.RunFrame();
    game::PauseGame(rig.scene);
    rig.Release(0);
    rig.RunFrame();
    game::ResumeGame(rig.scene);
    rig.Drag(2);
    rig.RunFrame();
    rig.RunFor(0.6);
    EXPECT_FLOAT_EQ(rig.X(), 0);
}

struct SoundCase {
    const char* name;
    int saved;       // "AudioGame" before the pause
    bool clickWhile; // the sound toggle clicked while paused
    bool audioAfter; // audio paused after the resume
};

class PauseSound : public PauseRig, public testing::WithParamInterface<SoundCase> {};

// All audio is held while paused, and the sound toggle's choice, before or during the pause,
// is what the resume leaves.
TEST_P(PauseSound, IsHeldWhilePausedAndTheTogglesChoiceKept) {
    const SoundCase& c = GetParam();
    rig.scene.System<engine::Prefs>().SetInt(game::SaveKeys::AudioGame, c.saved);
    engine::SceneObject& button = rig.scene.CreateObject("SoundButton", rig.uiRoot);
    auto& toggle = button.AddComponent<game::ButtonAudio>();
    rig.RunFrame();
    game::PauseGame(rig.scene);
    if (c.clickWhile)
        toggle.ButAudioClick();
    rig.RunFrame();
    EXPECT_TRUE(audio().paused());
    game::ResumeGame(rig.scene);
    EXPECT_EQ(audio().paused(), c.audioAfter);
}

INSTANTIATE_TEST_SUITE_P(Toggle, PauseSound,
                         testing::Values(SoundCase{"On", 1, false, false},
                                         SoundCase{"Off", 0, false, true},
                                         SoundCase{"TurnedOffWhilePaused", 1, true, true},
                                         SoundCase{"TurnedOnWhilePaused", 0, true, false}),
                         [](const testing::TestParamInfo<SoundCase>& param) {
                             return std::string(param.param.name);
                         });

// There would be no box to resume from.
TEST(PauseGame, WithoutAPauseMenuDoesNothing) {
    HeroRig rig;
    game::PauseGame(rig.scene);
    EXPECT_FALSE(IsGamePaused(rig.scene));
    EXPECT_EQ(rig.scene.time.timeScale(), 1);
    EXPECT_TRUE(rig.Events("pause").empty());
}

// The menu going away while paused must not leave the game frozen with no way back.
TEST_F(PauseRig, SwitchingTheMenuOffWhilePausedResumes) {
    game::PauseGame(rig.scene);
    menu->sceneObject().SetActive(false);
    EXPECT_FALSE(IsGamePaused(rig.scene));
    EXPECT_EQ(timeScale(), 1);
    game::PauseGame(rig.scene);
    EXPECT_FALSE(IsGamePaused(rig.scene)) << "no menu, no pause";
}

} // namespace
