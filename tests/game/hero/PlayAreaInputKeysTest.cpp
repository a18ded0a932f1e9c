#include "../fixtures/HeroRig.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayAreaInput.h"
#include "game/hero/PlayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using engine::Key;
using game::testing::HeroRig;

// Long enough for any glide (0.5 s) to have ended.
constexpr double kGlide = 0.6;

// In the air with the run started, so that the keys steer and start nothing.
void Steerable(HeroRig& rig) {
    rig.player->isStartGame = true;
    rig.player->isFlying = true;
}

// Holds the key for that many frames, then releases it and lets the hero glide to rest.
void Hold(HeroRig& rig, Key key, int frames) {
    rig.platform.input().QueueKeyDown(key);
    rig.RunFrames(frames);
    rig.platform.input().QueueKeyUp(key);
    rig.RunFrame();
    rig.RunFor(kGlide);
}

// A press and release in one frame, as a script's `key` gives them.
void Press(HeroRig& rig, Key key) {
    rig.platform.input().QueueKeyDown(key);
    rig.platform.input().QueueKeyUp(key);
    rig.RunFrame();
    rig.RunFrame();
    rig.RunFor(kGlide);
}

struct HoldCase {
    const char* name;
    Key key;
    float direction;
};

class ArrowKeyHeld : public testing::TestWithParam<HoldCase> {};

// The key's finger moves at keySpeed from the hero; the hero follows it as it follows a finger.
TEST_P(ArrowKeyHeld, DragsTheHeroThatWayAtTheKeySpeed) {
    const HoldCase& c = GetParam();
    HeroRig rig;
    Steerable(rig);
    constexpr int kFrames = 12; // well inside the bounds
    Hold(rig, c.key, kFrames);
    const float pixels = rig.playArea->keySpeed * static_cast<float>(kFrames) / 60.0f;
    const float expected = c.direction * pixels / rig.camera->pixelsPerUnit();
    const float onePixelStep = rig.playArea->keySpeed / 60.0f / rig.camera->pixelsPerUnit();
    EXPECT_NEAR(rig.X(), expected, 2 * onePixelStep);
    EXPECT_GT(rig.player->timeStay, 1) << "a drag, through MoveStay";
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeyHeld,
                         testing::Values(HoldCase{"Left", Key::Left, -1},
                                         HoldCase{"Right", Key::Right, 1}),
                         [](const testing::TestParamInfo<HoldCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(ArrowKeyHeld, StopsAtTheBoundAndTurnsAtOnce) {
    HeroRig rig;
    Steerable(rig);
    Hold(rig, Key::Left, 180);
    EXPECT_FLOAT_EQ(rig.X(), -HeroRig::kMaxX);
    // The finger waited at the bound, not beyond it: the first frames of Right already turn.
    Hold(rig, Key::Right, 10);
    EXPECT_GT(rig.X(), -HeroRig::kMaxX + 0.3f);
}

// The same key time crosses the same share of the play area in every window.
TEST(ArrowKeyHeld, IsAsFastInEveryWindow) {
    float moved640 = 0;
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{1080, 2340}}) {
        HeroRig rig;
        rig.scene.System<engine::Screen>().SetSize(w, h);
        Steerable(rig);
        Hold(rig, Key::Right, 20);
        if (w == 640)
            moved640 = rig.X();
        else
            EXPECT_NEAR(rig.X(), moved640, 1e-3);
    }
    EXPECT_GT(moved640, 0.5f);
}

struct ShortCase {
    const char* name;
    Key key;
    float endX;
};

class ArrowKeyShort : public testing::TestWithParam<ShortCase> {};

// As a short flick: one drag at most, so the release steps the hero 1 unit that way.
TEST_P(ArrowKeyShort, StepsTheHeroOneUnitThatWay) {
    const ShortCase& c = GetParam();
    HeroRig rig;
    Steerable(rig);
    Press(rig, c.key);
    EXPECT_FLOAT_EQ(rig.X(), c.endX);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeyShort,
                         testing::Values(ShortCase{"Left", Key::Left, -1},
                                         ShortCase{"Right", Key::Right, 1}),
                         [](const testing::TestParamInfo<ShortCase>& param) {
                             return std::string(param.param.name);
                         });

// An arrow is a finger put on the hero: before the run it starts it, as a press would.
TEST(ArrowKey, BeforeTheRunStartsItAndSteers) {
    HeroRig rig;
    Hold(rig, Key::Right, 20);
    EXPECT_TRUE(rig.player->isStartGame);
    ASSERT_FALSE(rig.Events("jump").empty());
    EXPECT_EQ(rig.Events("jump")[0]["kind"], "jumpStart");
    EXPECT_GT(rig.X(), 0.5f);
}

// While a real finger holds the play area the keys wait: the finger steers alone.
TEST(ArrowKey, ARealPressTakesOver) {
    HeroRig rig;
    Steerable(rig);
    rig.Press(0);
    rig.RunFrame();
    rig.Drag(1);
    rig.RunFrame();
    Hold(rig, Key::Left, 30);
    EXPECT_FLOAT_EQ(rig.X(), 1);
}

TEST(SpaceKey, StartsTheRunLikeATapWithoutMovingTheHero) {
    HeroRig rig;
    Press(rig, Key::Space);
    EXPECT_TRUE(rig.player->isStartGame);
    ASSERT_EQ(rig.Events("jump").size(), 1u);
    EXPECT_EQ(rig.Events("jump")[0]["kind"], "jumpStart");
    EXPECT_FLOAT_EQ(rig.X(), 0);
}

TEST(SpaceKey, OnceTheRunIsGoingChangesNothing) {
    HeroRig rig;
    Steerable(rig);
    rig.PlaceHero(0.5f, 0);
    Press(rig, Key::Space);
    EXPECT_TRUE(rig.Events("jump").empty());
    EXPECT_FLOAT_EQ(rig.X(), 0.5f);
}

// A control drawn over the hero takes the keys' finger as it takes a real one: Space taps it,
// and the arrows do not reach the hero.
TEST(SpaceKey, TapsAControlDrawnOverTheHero) {
    HeroRig rig;
    engine::SceneObject& cover = rig.scene.CreateObject("Cover", rig.uiRoot);
    cover.AddComponent<engine::UIRect>(640.0f, 960.0f);
    cover.AddComponent<engine::Button>().Bind(*rig.hub, "TapCloseMessage");
    Press(rig, Key::Space);
    EXPECT_FALSE(rig.player->isStartGame);
    ASSERT_EQ(rig.Events("op").size(), 1u);
    EXPECT_EQ(rig.Events("op")[0]["name"], "TapCloseMessage");
    Hold(rig, Key::Left, 20);
    EXPECT_FALSE(rig.player->isStartGame);
    EXPECT_FLOAT_EQ(rig.X(), 0);
}

} // namespace
