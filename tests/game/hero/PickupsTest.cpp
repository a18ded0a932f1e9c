/*
 * Checks what the hero does with each thing it touches: coins and their streak, power-ups, rocks,
 * bombs, the floor, death zones, the finish line and the magnet's pull, as well as the continue
 * after a loss. Most tests lay a tagged object down and hand its collider straight to
 * PlayerManager, so no physics is involved; one test sends contacts through real triggers. Results
 * are read from the hero's fields and from the events of the rig, where "op" entries hold the
 * calls made to the game's display. Since later contacts depend on flags left by earlier ones, the
 * order of touches matters, and events are often cleared between steps. Many tests start with a
 * very high nextPoint so that jumps are reported without moving the hero.
 */
#include "../content/ContentPack.h"
#include "../fixtures/HeroRig.h"

#include "engine/anim/ClipParser.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManager.h"
#include "game/hero/CheckItems.h"
#include "game/hero/CheckMagnet.h"
#include "game/hero/PlayerManager.h"
#include "game/items/BombFreeze.h"
#include "game/items/MoveItems.h"
#include "game/items/MoveToMagnet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using game::PlayerManager;
using game::TypeFace;
using game::testing::HeroRig;
using RigJumps = game::testing::RigJumps;

// The hero rig with effect templates and a helper that lays a tagged pickup where the hero is
// and reports its contact, as the hero's trigger would.
class Pickups : public ::testing::Test {
protected:
    // The seed feeds the random choices of the rig. A fixed default keeps the tests repeatable,
    // and it lets the test framework build the fixture without arguments.
    explicit Pickups(std::uint64_t seed = 1) : rig(seed) {
        PlayerManager& p = *rig.player;
        // Addresses of the player's pointers, so the loop can fill them in. The two arrays are
        // matched by index alone: a new effect needs its entry at the same place in both, or tests
        // would expect the wrong name.
        engine::SceneObject** effects[] = {
            &p.effectEatCoin,   &p.effectEatDollar, &p.effectEatGolden, &p.effectEatParachute,
            &p.effectEatRocket, &p.effectEatSpring, &p.effectEatMagnet, &p.effectEatExtinguisher,
            &p.effectEatBomb,   &p.effectEatRock,   &p.effectEatLine};
        const char* names[] = {"FxCoin",   "FxDollar", "FxGolden", "FxParachute",
                               "FxRocket", "FxSpring", "FxMagnet", "FxExtinguisher",
                               "FxBomb",   "FxRock",   "FxLine"};
        for (std::size_t i = 0; i < std::size(effects); ++i)
            *effects[i] = &rig.scene.CreateTemplate(names[i]);
    }

    // The object is named after its tag, "CoinItem" for a coin, which is how contact events refer
    // to it. Creating it has no effect on the hero; that takes a call to Touch.
    engine::SceneObject& Item(const std::string& tag, engine::Vec3 at) {
        engine::SceneObject& item = rig.scene.CreateObject(tag + "Item");
        item.SetTag(tag);
        item.transform().SetPosition(at);
        item.AddComponent<engine::BoxCollider>();
        return item;
    }

    // Lays the object exactly on the hero. Tests that need to tell the place of the object from
    // that of the hero make an Item elsewhere and pass it in.
    engine::SceneObject& Touch(const std::string& tag) {
        return Touch(Item(tag, {rig.X(), rig.Y(), 0}));
    }
    // Reports the contact directly and at once, without running a frame, so the state can be
    // checked right after it. The object must have a collider, as the result of the lookup is
    // dereferenced.
    engine::SceneObject& Touch(engine::SceneObject& item) {
        rig.player->CheckItems(*item.GetComponent<engine::Collider>());
        return item;
    }

    // A bomb with the parts that defusing changes: the sprite, the circle collider and a fuse as
    // its first child. Touch("Bomb") makes a bare tagged box without these, which is enough where
    // the contact is ignored.
    engine::SceneObject& Bomb() {
        engine::SceneObject& bomb = Item("Bomb", {rig.X(), rig.Y(), 0});
        bomb.AddComponent<engine::SpriteRenderer>().sprite = "bomb";
        bomb.AddComponent<engine::CircleCollider>();
        game::BombFreeze& freeze = bomb.AddComponent<game::BombFreeze>();
        freeze.freeze = "bombFrozen";
        freeze.fuse = &rig.scene.CreateObject("Fuse", &bomb);
        return bomb;
    }

    // Live copies of an effect template now in the scene.
    int LiveCopies(const std::string& name) const {
        // Looks at top-level objects alone, which is where effect copies are put. Destroyed ones
        // are left out, as they may still be listed for a while.
        int count = 0;
        for (const auto& root : rig.scene.roots())
            if (root->live() && !root->destroyed() && root->name() == name)
                ++count;
        return count;
    }

    // Picks the calls with one name, in order. The default in value() makes an event without a
    // name count as no match instead of throwing.
    std::vector<nlohmann::json> Ops(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& op : rig.Events("op"))
            if (op.value("name", "") == name)
                found.push_back(op);
        return found;
    }

    // Includes jumps that were reported but did not rise, so it shows what a contact asked for
    // even when nextPoint is set too high for any movement.
    std::vector<std::string> JumpKinds() const {
        std::vector<std::string> kinds;
        for (const auto& jump : rig.Events("jump"))
            kinds.push_back(jump["kind"]);
        return kinds;
    }

    // In the air during a run, with nothing under way; a high nextPoint keeps later jumps from
    // rising, so no apex step interferes.
    void Airborne(float y, float nextPoint = 0) {
        // nextPoint is written in every call, also when it is 0. Tests that loop or reset would
        // otherwise inherit the height promised by an earlier jump.
        rig.PlaceHero(0, y);
        rig.player->isStartGame = true;
        rig.player->isFlying = true;
        rig.player->nextPoint = nextPoint;
    }

    HeroRig rig;
};

// --- Coins and the streak -------------------------------------------------------------------

struct StreakCase {
    // Tags touched in turn, with the streak and face expected at the end. A coin adds 1, a dollar
    // or golden coin 5. Up to 5 the face stays normal, from 6 it is happyA and from 11 happyB: a
    // dollar and a coin make 6, a golden coin, a dollar and a coin make 11.
    std::vector<std::string> tags;
    int streak;
    TypeFace face;
};

class StreakFaces : public Pickups, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(StreakFaces, EachCoinRaisesTheStreakAndPicksTheFace) {
    const StreakCase& c = GetParam();
    // With nextPoint at 1000 none of the coins starts a rise, so no apex or fall changes the face
    // in between. No frame runs either, which is why timeWaitCoin can be compared with 0.
    Airborne(20, 1000);
    std::vector<int> reported;
    for (const std::string& tag : c.tags) {
        engine::SceneObject& coin = Touch(tag);
        EXPECT_FALSE(coin.IsActiveSelf()) << tag;
        // The streak handed to the display is read after each touch, so it must already include
        // the coin just taken.
        reported.push_back(Ops("UpdateBonus").back()["timeEatCoin"]);
    }
    EXPECT_EQ(rig.player->timeEatCoin, c.streak);
    EXPECT_EQ(rig.player->myFaceNow, c.face);
    EXPECT_EQ(reported.back(), c.streak);
    EXPECT_EQ(Ops("UpdateScore").size(), c.tags.size());
    EXPECT_FLOAT_EQ(rig.player->timeWaitCoin, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, StreakFaces,
    ::testing::Values(StreakCase{{"Dollar"}, 5, TypeFace::normal},
                      StreakCase{{"Dollar", "Dollar"}, 10, TypeFace::happyA},
                      StreakCase{{"Dollar", "Dollar", "Dollar"}, 15, TypeFace::happyB},
                      StreakCase{{"Coin", "Coin", "Coin", "Coin", "Coin"}, 5, TypeFace::normal},
                      StreakCase{{"Dollar", "Coin"}, 6, TypeFace::happyA},
                      StreakCase{{"Golden", "Dollar", "Coin"}, 11, TypeFace::happyB}));

struct CoinKind {
    std::string tag;
    // Need not carry the name of the coin: a golden coin uses the jump of the dollar.
    std::string jump;
    std::string effect;
};

class CoinKinds : public Pickups, public ::testing::WithParamInterface<CoinKind> {};

TEST_P(CoinKinds, JumpScoreAtTheCoinAndAnEffectThatLastsOneSecond) {
    const CoinKind& c = GetParam();
    Airborne(20);
    // Half a unit away from the hero on both axes, so a score shown at the hero's position instead
    // of the coin's would fail.
    engine::SceneObject& coin = Touch(Item(c.tag, {0.5f, 20.5f, 0}));
    EXPECT_EQ(JumpKinds(), std::vector<std::string>{c.jump});
    ASSERT_EQ(Ops("UpdateScore").size(), 1u);
    EXPECT_FLOAT_EQ(Ops("UpdateScore")[0]["x"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(Ops("UpdateScore")[0]["y"].get<float>(), 20.5f);
    ASSERT_EQ(rig.Events("effect").size(), 1u);
    EXPECT_EQ(rig.Events("effect")[0]["name"], c.effect);
    EXPECT_FALSE(coin.IsActiveSelf());

    EXPECT_EQ(LiveCopies(c.effect), 1);
    // Checked on both sides of the second, at 0.9 s and 1.1 s. A margin of 0.1 s keeps the test
    // independent of the exact frame in which the copy is removed.
    rig.RunFor(0.9);
    EXPECT_EQ(LiveCopies(c.effect), 1);
    rig.RunFor(0.2);
    EXPECT_EQ(LiveCopies(c.effect), 0);
}

INSTANTIATE_TEST_SUITE_P(Pickups, CoinKinds,
                         ::testing::Values(CoinKind{"Coin", "jumpCoin", "FxCoin"},
                                           CoinKind{"Dollar", "jumpDollar", "FxDollar"},
                                           CoinKind{"Golden", "jumpDollar", "FxGolden"}));

TEST_F(Pickups, TheEffectIsPlacedAtTheTouchedObjectUnrotated) {
    Airborne(20);
    engine::SceneObject& coin = Item("Coin", {1.5f, 21, 0});
    // Turned so that a copy taking over the rotation of the coin would be noticed.
    coin.transform().SetRotation(45);
    Touch(coin);
    for (const auto& root : rig.scene.roots())
        if (root->live() && root->name() == "FxCoin") {
            EXPECT_FLOAT_EQ(root->transform().position().x, 1.5f);
            EXPECT_FLOAT_EQ(root->transform().position().y, 21);
            EXPECT_FLOAT_EQ(root->transform().rotation(), 0);
        }
    // The checks in the loop run only for a copy that was found. This count makes the test fail
    // when there was none, and when there were several.
    EXPECT_EQ(LiveCopies("FxCoin"), 1);
}

struct WaitCase {
    // A streak that runs out resets only the two happy faces, which come from coins. Other faces
    // belong to something still going on, such as a fall or a rise under the parachute, and after
    // the end of the run even a happy face stays.
    TypeFace before;
    bool over;
    TypeFace after;
};

class StreakTimer : public Pickups, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(StreakTimer, ASecondWithoutACoinLosesTheStreakAndOnlyAHappyFace) {
    const WaitCase& c = GetParam();
    Airborne(20);
    // The streak and its timer are set directly, as a touched coin would also start a jump and
    // change the face. The hero hangs at 20 with no tween, so the timer is the only thing at work.
    rig.player->timeEatCoin = 12;
    rig.player->timeWaitCoin = 0;
    rig.player->isGameOver = c.over;
    rig.player->SetFace(c.before);
    rig.ClearEvents();

    rig.RunFor(0.9);
    EXPECT_EQ(rig.player->timeEatCoin, 12);
    EXPECT_TRUE(Ops("ShowCancelBonus").empty());
    rig.RunFor(0.2);
    EXPECT_EQ(rig.player->timeEatCoin, 0);
    EXPECT_EQ(Ops("ShowCancelBonus").size(), 1u);
    EXPECT_EQ(rig.player->myFaceNow, c.after);
    // It keeps firing every second while no coin comes.
    rig.RunFor(1.0);
    EXPECT_EQ(Ops("ShowCancelBonus").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Pickups, StreakTimer,
                         ::testing::Values(WaitCase{TypeFace::happyA, false, TypeFace::normal},
                                           WaitCase{TypeFace::happyB, false, TypeFace::normal},
                                           WaitCase{TypeFace::scaredB, false, TypeFace::scaredB},
                                           WaitCase{TypeFace::lookTop, false, TypeFace::lookTop},
                                           WaitCase{TypeFace::happyB, true, TypeFace::happyB}));

// The timer runs only during flight. Here the hero is in its idle state for 2.5 s, enough for two
// firings if flight weren't a condition.
TEST_F(Pickups, TheStreakIsKeptWhileNotFlying) {
    rig.player->timeEatCoin = 7;
    rig.RunFor(2.5);
    EXPECT_EQ(rig.player->timeEatCoin, 7);
    EXPECT_TRUE(Ops("ShowCancelBonus").empty());
}

// The dollars are 0.8 s apart and followed by another 0.8 s. The total of 1.6 s exceeds the limit,
// so the streak of 5 + 5 survives only because the second dollar puts the timer back to 0.
TEST_F(Pickups, ACoinWithinTheSecondKeepsTheStreakGoing) {
    Airborne(20, 1000);
    Touch("Dollar");
    rig.RunFor(0.8);
    Touch("Dollar");
    rig.RunFor(0.8);
    EXPECT_EQ(rig.player->timeEatCoin, 10);
    EXPECT_TRUE(Ops("ShowCancelBonus").empty());
}

// --- Power-ups and the conditions of the table ----------------------------------------------

TEST_F(Pickups, EachPowerUpRisesFirstAndThenSetsItsFlag) {
    struct Case {
        std::string tag;
        std::string jump;
        // A pointer to the flag lets one loop check four different fields of the player.
        bool PlayerManager::*flag;
    };
    const Case cases[] = {{"Spring", "jumpSpring", &PlayerManager::usingSpring},
                          {"Rocket", "jumpRocket", &PlayerManager::usingRocket},
                          {"Magnet", "jumpCoin", &PlayerManager::usingMagnet},
                          {"Extinguisher", "jumpCoin", &PlayerManager::usingExtinguisher}};
    for (const Case& c : cases) {
        // Clears the power-up of the previous round. Airborne has to come after it, because the
        // reset also takes the hero out of the run and puts it back to idle.
        rig.player->ResetPlayer();
        Airborne(20);
        rig.ClearEvents();
        engine::SceneObject& item = Touch(c.tag);
        ASSERT_EQ(rig.Events("jump").size(), 1u) << c.tag;
        EXPECT_EQ(rig.Events("jump")[0]["kind"], c.jump) << c.tag;
        // Each power-up must get its rise. nextPoint is 0 and the hero at 20, so a jump reported
        // with rises false would mean that something other than height had held it back.
        EXPECT_EQ(rig.Events("jump")[0]["rises"], true) << c.tag;
        EXPECT_TRUE(rig.player->*c.flag) << c.tag;
        EXPECT_FALSE(item.IsActiveSelf()) << c.tag;
        EXPECT_EQ(rig.player->myFaceNow, TypeFace::normal) << c.tag;
        rig.player->ResetPlayer();
    }
}

TEST_F(Pickups, ARocketSwapsTheHandsAndEndsASpringOrParachuteRise) {
    Airborne(20);
    // The flag and the object are both set, as they would be after a real opening. Closing has to
    // undo both; leaving one would show an open parachute during the rocket rise or end a
    // parachute at its apex.
    rig.player->usingParachute = true;
    rig.player->parachute->SetActive(true);
    Touch("Rocket");
    EXPECT_FALSE(rig.player->parachute->IsActiveSelf());
    EXPECT_FALSE(rig.player->usingParachute);
    EXPECT_TRUE(rig.player->handRocket->IsActiveSelf());
    EXPECT_FALSE(rig.player->handNormal->IsActiveSelf());
    EXPECT_EQ(rig.Events("jump")[0]["rises"], true);

    rig.player->ResetPlayer();
    Airborne(20);
    // Only the flag is set, with no spring rise under way. Taking the rocket must clear it, or the
    // apex would find two power-ups where one has replaced the other.
    rig.player->usingSpring = true;
    Touch("Rocket");
    EXPECT_FALSE(rig.player->usingSpring);
    EXPECT_TRUE(rig.player->usingRocket);
}

// A spring may replace a parachute, in contrast to a rocket, which keeps the spring from being
// taken. The parachute has to be closed before the apex so that the spring is the one to end
// there.
TEST_F(Pickups, ASpringClosesAnOpenParachuteAndRisesItself) {
    Airborne(20);
    rig.player->usingParachute = true;
    rig.player->parachute->SetActive(true);
    Touch("Spring");
    EXPECT_FALSE(rig.player->parachute->IsActiveSelf());
    EXPECT_FALSE(rig.player->usingParachute);
    EXPECT_TRUE(rig.player->usingSpring);
    EXPECT_EQ(rig.Events("jump").back()["kind"], "jumpSpring");
    EXPECT_EQ(rig.Events("jump").back()["rises"], true);
}

// A ride and an object that it keeps the hero from using. A rocket blocks a spring; a spring, a
// rocket and a parachute each block rocks and bombs.
struct BlockedCase {
    bool PlayerManager::*riding;
    std::string tag;
};

class Blocked : public Pickups, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(Blocked, ARideInTheWayLeavesTheObjectInTheLevel) {
    const BlockedCase& c = GetParam();
    Airborne(20);
    rig.player->*c.riding = true;
    // Bombs need their full set of parts, since a failure to block would go on to use them.
    engine::SceneObject& item = c.tag == "Bomb" ? Bomb() : Item(c.tag, {0, 20, 0});
    Touch(item);
    EXPECT_TRUE(item.IsActiveSelf());
    EXPECT_TRUE(rig.Events("jump").empty());
    EXPECT_TRUE(rig.Events("fall").empty());
    EXPECT_TRUE(rig.Events("effect").empty());
    EXPECT_FALSE(rig.player->isDeath);
    // The tag is part of the condition because usingSpring is rightly true in the cases where the
    // spring is the ride itself.
    EXPECT_FALSE(rig.player->usingSpring && c.tag == "Spring");
    // A blocked object still counts as touched. This matters on the floor, where a hero that has
    // touched something loses instead of going back to idle.
    EXPECT_TRUE(rig.player->collidedAnything);
    ASSERT_EQ(rig.Events("contact").size(), 1u);
    EXPECT_EQ(rig.Events("contact")[0]["did"], "blocked");
}

INSTANTIATE_TEST_SUITE_P(Pickups, Blocked,
                         ::testing::Values(BlockedCase{&PlayerManager::usingRocket, "Spring"},
                                           BlockedCase{&PlayerManager::usingSpring, "Rock"},
                                           BlockedCase{&PlayerManager::usingRocket, "Rock"},
                                           BlockedCase{&PlayerManager::usingParachute, "Rock"},
                                           BlockedCase{&PlayerManager::usingSpring, "Bomb"},
                                           BlockedCase{&PlayerManager::usingRocket, "Bomb"},
                                           BlockedCase{&PlayerManager::usingParachute, "Bomb"}));

// The shipped squash on the body: taking a spring plays it, the body flattens on the spring,
// stretches out of it, and stands as it was once the clip is done.
TEST_F(Pickups, ASpringSquashesTheBodyAndStretchesItOutOfTheSpring) {
    // Uses the clip file that ships with the game, so a change to its numbers can fail the test.
    // The limits are loose on purpose: below 0.7 and above 1.2 leave room for tuning, while the
    // return to rest is checked exactly.
    std::ifstream in(game::testing::ShippedContent() / "clips.json");
    const engine::ClipLibrary clips =
        engine::ClipParser::ParseClips(nlohmann::json::parse(in), "clips.json");
    auto& pose = rig.player->bodyLife->AddComponent<engine::ClipPlayer>();
    // The hero starts the clip by the state name "Spring", while "SpringSquash" is its name in the
    // library. The player has to be on bodyLife, the part whose scale is read below.
    pose.AddState("Spring", clips.at("SpringSquash"));
    Airborne(20);

    Touch("Coin");
    EXPECT_EQ(pose.currentState(), "") << "a coin's jump has no squash";
    Touch("Spring");
    EXPECT_EQ(pose.currentState(), "Spring");
    EXPECT_TRUE(pose.isPlaying());
    // Both start at the rest scale, so a clip that doesn't move anything leaves them at 1 and
    // fails the limits.
    float flattest = 1;
    float tallest = 1;
    for (int frame = 0; frame < 30; ++frame) {
        rig.RunFrame();
        const engine::Vec3 scale = rig.player->bodyLife->transform().localScale();
        // The width is checked each time a new lowest height is found, so the body has to widen
        // while it flattens and not just at one moment.
        if (scale.y < flattest) {
            flattest = scale.y;
            EXPECT_GT(scale.x, 1) << "squashed wider, at frame " << frame;
        }
        tallest = std::max(tallest, scale.y);
    }
    EXPECT_LT(flattest, 0.7);
    EXPECT_GT(tallest, 1.2);
    // The 30 frames are half a second. The clip must be over by then and must leave scale and
    // position as they were, since nothing else puts them back.
    EXPECT_FALSE(pose.isPlaying());
    const engine::Vec3 rest = rig.player->bodyLife->transform().localScale();
    EXPECT_FLOAT_EQ(rest.x, 1);
    EXPECT_FLOAT_EQ(rest.y, 1);
    EXPECT_FLOAT_EQ(rig.player->bodyLife->transform().localPosition().y, 0);
}

// The spring is touched half a second into the rocket rise. Reaching the full rocket distance from
// 0 shows that the contact neither restarted nor stopped that rise, and the apex must name the
// rocket as the power-up that ended.
TEST_F(Pickups, ASpringDuringARocketRiseIsLeftAndTheRocketRiseGoesOn) {
    Airborne(0);
    Touch("Rocket");
    rig.RunFor(0.5);
    engine::SceneObject& spring = Touch("Spring");
    EXPECT_TRUE(spring.IsActiveSelf());
    EXPECT_FALSE(rig.player->usingSpring);
    EXPECT_TRUE(rig.player->usingRocket);
    rig.FramesUntil([&] { return !rig.Events("apex").empty(); });
    EXPECT_NEAR(rig.Y(), RigJumps::rocket.distance, 1e-3);
    EXPECT_EQ(rig.Events("apex")[0]["ended"], "rocket");
}

TEST_F(Pickups, ParachutesAddUpAndShowTheirIcon) {
    Airborne(20, 1000);
    Touch("Parachute");
    Touch("Parachute");
    EXPECT_EQ(rig.player->numberParachute, 2);
    // Both pickups show the icon, not just the first. The icons go by index: 0 for the parachute,
    // 1 for the magnet and 2 for the extinguisher, as the tests for those show.
    ASSERT_EQ(Ops("ShowItem").size(), 2u);
    EXPECT_EQ(Ops("ShowItem")[0]["index"], 0);
    EXPECT_FALSE(rig.player->usingParachute); // held, not open
}

// The first rock turns the hero's movement into a fall from 20 to 8. The second has an effect and
// disappears but must not start another fall, which would begin from the lower height and end 12
// units below that, with a new second to run.
TEST_F(Pickups, ASecondRockDuringARockFallOnlyBreaks) {
    Airborne(20);
    engine::SceneObject& first = Touch("Rock");
    ASSERT_EQ(rig.Events("fall").size(), 1u);
    EXPECT_FLOAT_EQ(rig.Events("fall")[0]["to"].get<float>(), 8);
    EXPECT_TRUE(rig.player->usingRock);
    rig.RunFor(0.5);
    engine::SceneObject& second = Touch("Rock");
    EXPECT_FALSE(first.IsActiveSelf());
    EXPECT_FALSE(second.IsActiveSelf());
    EXPECT_EQ(rig.Events("fall").size(), 1u);
    EXPECT_EQ(rig.Events("effect").size(), 2u);
    EXPECT_EQ(rig.Events("contact").back()["did"], "rock-broken");
    // The first fall goes on: a rock's fall lasts 1 s and ends in mid-air, a loss.
    rig.RunFor(0.55);
    EXPECT_NEAR(rig.Y(), 8, 1e-3);
    EXPECT_TRUE(rig.LossOffered());
}

// --- Bombs ----------------------------------------------------------------------------------

TEST_F(Pickups, TheExtinguisherDefusesEveryBombAndStays) {
    Airborne(20, 1000);
    Touch("Extinguisher");
    EXPECT_EQ(Ops("ShowItem").back()["index"], 2);
    // Three bombs in turn, since one extinguisher isn't used up by a bomb. Events are cleared in
    // each round so that jumps and effects are counted per bomb.
    for (int i = 0; i < 3; ++i) {
        rig.ClearEvents();
        engine::SceneObject& bomb = Bomb();
        Touch(bomb);
        // A defused bomb stays visible with another sprite. Its circle collider is switched off
        // and its fuse hidden, and the hero gets a coin's jump from it.
        EXPECT_TRUE(bomb.IsActiveSelf()) << i;
        EXPECT_EQ(bomb.GetComponent<engine::SpriteRenderer>()->sprite, "bombFrozen") << i;
        EXPECT_FALSE(bomb.GetComponent<engine::CircleCollider>()->enabled()) << i;
        EXPECT_FALSE(bomb.GetChild(0).IsActiveSelf()) << i;
        EXPECT_EQ(JumpKinds(), std::vector<std::string>{"jumpCoin"}) << i;
        ASSERT_EQ(rig.Events("effect").size(), 1u);
        EXPECT_EQ(rig.Events("effect")[0]["name"], "FxExtinguisher");
        EXPECT_FALSE(rig.player->isDeath);
        EXPECT_TRUE(rig.player->usingExtinguisher);
    }
}

TEST_F(Pickups, ABombKillsAtOnceThenTheHeroSpinsDropsAndTheLossComesAtTheEnd) {
    // The coin makes the hero rise when the bomb is met, so the bomb has to stop a tween under
    // way. The height is read just before the contact, because the drop of 12 units is measured
    // from there.
    Airborne(20);
    Touch("Coin");
    rig.RunFor(0.2);
    const float y = rig.Y();
    engine::SceneObject& bomb = Bomb();
    Touch(bomb);
    EXPECT_TRUE(rig.player->isDeath);
    EXPECT_FALSE(rig.player->bodyLife->IsActiveSelf());
    EXPECT_TRUE(rig.player->bodyDeath->IsActiveSelf());
    EXPECT_FALSE(bomb.IsActiveSelf());
    EXPECT_EQ(rig.Events("effect").back()["name"], "FxBomb");

    // Dead, the hero ignores everything, the floor included.
    rig.RunFor(1.5);
    engine::SceneObject& coin = Touch("Coin");
    Touch("Floor");
    EXPECT_TRUE(coin.IsActiveSelf());
    EXPECT_TRUE(rig.player->isDeath);
    EXPECT_FALSE(rig.LossOffered());

    // Adds up to 2.95 s, still before the end; the next 0.1 s goes past it. Death is immediate,
    // but isGameOver and the offer wait for the drop to finish.
    rig.RunFor(1.45);
    EXPECT_FALSE(rig.LossOffered());
    rig.RunFor(0.1);
    EXPECT_NEAR(rig.Y(), y - 12, 1e-3);
    // The absolute value is used because the half turn may go either way.
    EXPECT_NEAR(std::fabs(HeroRig::Angle(rig.player->bodyDeath)), 180, 1e-2);
    EXPECT_TRUE(rig.LossOffered());
    EXPECT_TRUE(rig.player->isGameOver);
}

// 5 - 12 would be -7, so the drop is cut off at 0. Unlike an ordinary fall, which doesn't lose
// when cut, this one still ends in the loss.
TEST_F(Pickups, TheDeathDropStopsAtTheGround) {
    Airborne(5);
    Touch(Bomb());
    rig.RunFor(3.1);
    EXPECT_NEAR(rig.Y(), 0, 1e-4);
    EXPECT_TRUE(rig.LossOffered());
}

// Stands outside the fixture because it needs a new rig for each seed. At the end a turn of 180
// and one of -180 look alike, so the angle is read after half of the 3 s. Among 16 seeds both
// signs have to turn up.
TEST(PickupsDeath, TheHalfTurnGoesEitherWay) {
    std::set<int> ways;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        HeroRig rig(seed);
        rig.PlaceHero(0, 20);
        rig.player->isFlying = true;
        engine::SceneObject& bomb = rig.scene.CreateObject("Bomb");
        bomb.SetTag("Bomb");
        rig.player->CheckItems(bomb.AddComponent<engine::BoxCollider>());
        rig.RunFor(1.5); // halfway, the direction shows
        const float angle = HeroRig::Angle(rig.player->bodyDeath);
        EXPECT_GT(std::fabs(angle), 10) << "seed " << seed;
        ways.insert(angle > 0 ? 1 : -1);
    }
    EXPECT_EQ(ways.size(), 2u);
}

// --- Floor, death zone and finish line ------------------------------------------------------

TEST_F(Pickups, TheStartJumpThatTouchesNothingLandsIdle) {
    rig.player->TapFirstJump();
    rig.FramesUntil([&] { return !rig.Events("fall").empty(); });
    // The fall takes 2 s, so the hero is on the ground when the floor is reported. The rig doesn't
    // report that contact by itself here, which is why Touch follows.
    rig.RunFor(2.1);
    ASSERT_NEAR(rig.Y(), 0, 1e-4);
    Touch("Floor");
    EXPECT_FALSE(rig.player->collidedAnything);
    EXPECT_FALSE(rig.player->isStartGame);
    EXPECT_FALSE(rig.player->isFlying);
    EXPECT_FALSE(rig.player->isGameOver);
    EXPECT_FALSE(rig.LossOffered());
    // The idle loop is back: a hop follows soon.
    rig.ClearEvents();
    rig.RunFor(2);
    // The idle loop may choose either a hop or a wave, so one of the two is enough.
    EXPECT_FALSE(rig.Events("idle-hop").empty() && rig.Events("wave").empty());
}

TEST_F(Pickups, AnyContactBeforeTheLandingMakesItALoss) {
    // Tags with no reaction of their own. They leave the object where it is, yet mark the hero as
    // having touched something. "Floorboard" begins like "Floor" and makes sure that tags are
    // compared in full.
    for (const std::string tag : {"Untagged", "Scenery", "Floorboard"}) {
        rig.player->ResetPlayer();
        // Put away before each round together with the hero's reset, so the loss of one tag can't
        // pass for the loss of the next.
        rig.boxSaveMe->SetActive(false);
        rig.player->TapFirstJump();
        rig.RunFor(0.2);
        engine::SceneObject& thing = Touch(tag);
        EXPECT_TRUE(thing.IsActiveSelf()) << tag;
        EXPECT_TRUE(rig.player->collidedAnything) << tag;
        // With the 0.2 s before the contact this covers the rise and the 2 s fall of the start
        // jump, so the floor is touched after the landing.
        rig.RunFor(2.4);
        Touch("Floor");
        EXPECT_TRUE(rig.player->isGameOver) << tag;
        EXPECT_TRUE(rig.LossOffered()) << tag;
    }
}

TEST_F(Pickups, ADeathZoneLosesOnceAndLaterContactsAreDropped) {
    // The hero is far from the ground and loses at once, with no fall needed. Each later contact
    // must be recorded as "ignored", the finish line too, so a lost run can't turn into a win.
    Airborne(20);
    Touch("Death");
    EXPECT_TRUE(rig.player->isGameOver);
    EXPECT_EQ(Ops("ShowGameLose").size(), 1u);
    rig.ClearEvents();
    for (const std::string tag : {"Death", "Floor", "LineWin", "Coin", "Spring", "Bomb"}) {
        engine::SceneObject& item = Touch(tag);
        EXPECT_TRUE(item.IsActiveSelf()) << tag;
    }
    EXPECT_TRUE(Ops("ShowGameLose").empty());
    EXPECT_TRUE(Ops("ShowGameWin").empty());
    EXPECT_TRUE(rig.Events("jump").empty());
    for (const auto& contact : rig.Events("contact"))
        EXPECT_EQ(contact["did"], "ignored");
}

class LossWays : public Pickups, public ::testing::WithParamInterface<std::string> {
protected:
    // Brings about one loss and waits for it to be complete. A fall in mid-air needs 2 s and a
    // bomb's drop 3 s, each with 0.1 s to spare; the other two lose on contact. An unknown name
    // does nothing and fails the checks that follow.
    void Lose(const std::string& way) {
        if (way == "DeathZone") {
            Touch("Death");
        } else if (way == "FloorAfterAContact") {
            Touch("Floor");
        } else if (way == "FallInMidAir") {
            rig.player->SetFallDown(rig.player->jumpCoin);
            rig.RunFor(2.1);
        } else if (way == "BombFall") {
            Touch(Bomb());
            rig.RunFor(3.1);
        }
    }
};

// However the run is lost, the loss is offered once, and what comes after finds the run over.
TEST_P(LossWays, OfferTheLossOnce) {
    Airborne(20);
    // Needed for the floor case: a hero that has touched nothing would land idle there and not
    // lose. The other ways lose with or without it.
    rig.player->collidedAnything = true;
    Lose(GetParam());
    EXPECT_TRUE(rig.player->isGameOver);
    EXPECT_TRUE(rig.LossOffered());
    EXPECT_EQ(Ops("ShowGameLose").size(), 1u);
    Touch("Death");
    Touch("Floor");
    // Longer than the longest way to lose, so an end step left alive by the first loss would have
    // time to offer it again.
    rig.RunFor(3.5);
    EXPECT_EQ(Ops("ShowGameLose").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pickups, LossWays,
                         ::testing::Values("DeathZone", "FloorAfterAContact", "FallInMidAir",
                                           "BombFall"),
                         [](const auto& way) { return way.param; });

TEST_F(Pickups, TheFinishLineDuringAParachuteRiseClosesItAndRisesToWin) {
    Airborne(20);
    // SaveMe acts only when the run is over or the hero dead, so the end is set first. It then
    // opens the parachute, which gives the rise that the finish line has to interrupt.
    rig.player->isGameOver = true;
    rig.player->SaveMe();
    rig.player->usingMagnet = true;
    rig.player->usingExtinguisher = true;
    rig.RunFor(0.5);
    rig.ClearEvents();
    engine::SceneObject& line = Touch("LineWin");
    EXPECT_FALSE(rig.player->usingParachute);
    EXPECT_FALSE(rig.player->parachute->IsActiveSelf());
    EXPECT_TRUE(rig.player->isGameOver);
    ASSERT_EQ(rig.Events("jump").size(), 1u);
    EXPECT_EQ(rig.Events("jump")[0]["kind"], "jumpOverGame");
    // The parachute rise had promised a height above the hero. The win jump has to rise in spite
    // of that.
    EXPECT_EQ(rig.Events("jump")[0]["rises"], true);
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::happyB);
    EXPECT_EQ(Ops("ShowGameWin").size(), 1u);
    // The extinguisher is put away at the line, but the magnet isn't, although both were on. A
    // magnet stays until its own time has passed.
    ASSERT_EQ(Ops("HideItem").size(), 1u);
    EXPECT_EQ(Ops("HideItem")[0]["index"], 2);
    EXPECT_TRUE(line.IsActiveSelf());
    EXPECT_EQ(rig.Events("effect").back()["name"], "FxLine");
    EXPECT_EQ(rig.player->myAudio->clip(), rig.player->audioFinish[0]);
    EXPECT_TRUE(rig.player->myAudio->isPlaying());
    // A second line contact does nothing once over.
    Touch("LineWin");
    EXPECT_EQ(Ops("ShowGameWin").size(), 1u);
}

TEST_F(Pickups, WithNoFinishSoundsTheWinIsSilent) {
    rig.player->audioFinish.clear();
    Airborne(20);
    // Loads another clip on purpose. With an empty list of finish sounds, a play call made anyway
    // would be heard as the wrong sound, and indexing the list would go out of range.
    rig.player->myAudio->SetClip(rig.player->audioSaveMe);
    Touch("LineWin");
    EXPECT_FALSE(rig.player->myAudio->isPlaying());
    EXPECT_EQ(Ops("ShowGameWin").size(), 1u);
}

// --- Magnet ---------------------------------------------------------------------------------

TEST_F(Pickups, ASecondMagnetRestartsItsTimer) {
    Airborne(20, 1000);
    Touch("Magnet");
    EXPECT_TRUE(rig.player->colliderMagnet->IsActiveSelf());
    EXPECT_EQ(Ops("ShowItem").back()["index"], 1);
    // The magnet lasts 10 s. Touching a second one after 6 s starts the count again, so it is
    // still on at 12 s and ends at 16; the checks are made at 12 and 16.1 s. Adding the times
    // together would keep it on until 20.
    rig.RunFor(6);
    Touch("Magnet");
    EXPECT_FLOAT_EQ(rig.player->countTimeMagnet, 0);
    rig.RunFor(6);
    EXPECT_TRUE(rig.player->usingMagnet);
    EXPECT_TRUE(rig.player->colliderMagnet->IsActiveSelf());
    rig.ClearEvents();
    rig.RunFor(4.1);
    EXPECT_FALSE(rig.player->usingMagnet);
    EXPECT_FALSE(rig.player->colliderMagnet->IsActiveSelf());
    ASSERT_EQ(Ops("HideItem").size(), 1u);
    EXPECT_EQ(Ops("HideItem")[0]["index"], 1);
    // Running out gives the same boost as ending at an apex. With nextPoint at 1000 it is reported
    // but doesn't move the hero.
    EXPECT_EQ(JumpKinds(), std::vector<std::string>{"jumpLast"});
}

TEST_F(Pickups, TheMagnetRunningOutAfterALossGivesNoBoost) {
    Airborne(20, 1000);
    Touch("Magnet");
    // The magnet goes on counting after the end of the run and is switched off at its time, but a
    // hero whose run is over must not be set moving again.
    rig.player->SetGameOver();
    rig.ClearEvents();
    rig.RunFor(10.1);
    EXPECT_FALSE(rig.player->usingMagnet);
    EXPECT_TRUE(rig.Events("jump").empty());
}

// A level map under the hub's container, and a coin on a moving piece following a path.
class MagnetPull : public Pickups {
protected:
    // Builds the nesting a level has: container, map, piece, coin. The coin is two levels below
    // the container so that moving it from the piece to the map can be seen. The magnet is
    // switched on directly, without a pickup and its jump, which keeps the hero at (0, 0).
    MagnetPull() {
        engine::SceneObject& container = rig.scene.CreateObject("ContainMap");
        map = &rig.scene.CreateObject("Map", &container);
        rig.hub->containMap = &container;
        piece = &rig.scene.CreateObject("Piece", map);
        piece->transform().SetPosition({0, 4, 0});
        coin = &rig.scene.CreateObject("Coin", piece);
        coin->SetTag("Coin");
        coin->transform().SetPosition({-2, 4, 0});
        collider = &coin->AddComponent<engine::BoxCollider>();
        engine::SceneObject& a = rig.scene.CreateObject("A");
        a.transform().SetPosition({-2, 4, 0});
        engine::SceneObject& b = rig.scene.CreateObject("B");
        b.transform().SetPosition({2, 4, 0});
        path = &coin->AddComponent<game::MoveItems>();
        path->listPath = {{&a, 0}, {&b, 4}};
        // Lets the path start, so that there is a live tween for the magnet to stop.
        rig.RunFrame();
        rig.player->usingMagnet = true;
        rig.player->colliderMagnet->SetActive(true);
    }
    engine::SceneObject* map = nullptr;
    engine::SceneObject* piece = nullptr;
    engine::SceneObject* coin = nullptr;
    engine::Collider* collider = nullptr;
    game::MoveItems* path = nullptr;
};

TEST_F(MagnetPull, TheCoinLeavesItsPathOnceAndFliesToTheHero) {
    ASSERT_TRUE(path->tMove.IsActive());
    // Reported twice, as may happen when a coin meets the zone again. The second call must find
    // the pull already there and not add another, which would move the coin at double speed.
    rig.player->CheckMagnet(*collider);
    rig.player->CheckMagnet(*collider);
    EXPECT_FALSE(path->tMove.IsActive());
    EXPECT_EQ(coin->GetComponents<game::MoveToMagnet>().size(), 1u);
    // Hung under the map instead of the piece, so that the piece's movement no longer carries the
    // coin along while it flies to the hero.
    EXPECT_EQ(coin->parent(), map);
    const engine::Vec3 at = coin->transform().position();
    EXPECT_LT(at.x, -1.9f); // the world position stays

    // 10 units a second toward the hero at (0, 0): 0.2 s covers 2 of the 4.47 units.
    rig.RunFor(0.2);
    const engine::Vec3 now = coin->transform().position();
    // The tolerance of 0.2 is a little more than the 1/6 unit covered in one frame, so the pull
    // may begin a frame sooner or later.
    EXPECT_NEAR(std::hypot(now.x, now.y), std::hypot(at.x, at.y) - 2, 0.2);
    EXPECT_NEAR(now.y / now.x, at.y / at.x, 1e-3); // straight at the hero
    // Uncollected, it vanishes at the centre and its pull goes away.
    rig.RunFor(0.5);
    EXPECT_FALSE(coin->IsActiveSelf());
    EXPECT_EQ(coin->GetComponent<game::MoveToMagnet>(), nullptr);
}

// Two separate conditions: a bomb isn't pulled by a living hero, and a golden coin isn't pulled by
// a dead one. A refused object must be left as it was, still on its path and still under its
// piece.
TEST_F(MagnetPull, OnlyCoinsOfALiveRunArePulled) {
    coin->SetTag("Bomb");
    rig.player->CheckMagnet(*collider);
    EXPECT_EQ(coin->GetComponent<game::MoveToMagnet>(), nullptr);
    coin->SetTag("Golden");
    rig.player->isDeath = true;
    rig.player->CheckMagnet(*collider);
    EXPECT_EQ(coin->GetComponent<game::MoveToMagnet>(), nullptr);
    EXPECT_TRUE(path->tMove.IsActive());
    EXPECT_EQ(coin->parent(), piece);
}

// --- The relays through real contacts -------------------------------------------------------

TEST_F(Pickups, TheTriggersForwardTheirContactsToTheHero) {
    // Sets up the real route: a box on the hero forwards to CheckItems and a circle of radius 3 on
    // the magnet object to CheckMagnet. Both are dynamic so that they report contacts with the
    // still items.
    engine::SceneObject& trigger = rig.scene.CreateObject("Trigger", rig.hero);
    trigger.AddComponent<engine::BoxCollider>().SetDynamic(true);
    trigger.AddComponent<game::CheckItems>().myPlayer = rig.player;
    auto& zone = rig.player->colliderMagnet->AddComponent<engine::CircleCollider>(3.0f);
    zone.SetDynamic(true);
    rig.player->colliderMagnet->AddComponent<game::CheckMagnet>().myPlayer = rig.player;

    Airborne(10, 1000);
    // Two units away, within the radius of the zone but not touching the hero. As long as the
    // magnet object is off, being in range must do nothing.
    engine::SceneObject& far = Item("Coin", {2, 10, 0});
    rig.RunFor(0.1);
    EXPECT_TRUE(far.IsActiveSelf()); // the magnet zone is off
    EXPECT_EQ(far.GetComponent<game::MoveToMagnet>(), nullptr);

    engine::SceneObject& magnet = Item("Magnet", {0, 10, 0});
    rig.FramesUntil([&] { return !magnet.IsActiveSelf(); }, 30);
    ASSERT_TRUE(rig.player->usingMagnet);
    // The zone reaches the coin, pulls it in, and the hero's trigger collects it.
    rig.FramesUntil([&] { return !far.IsActiveSelf(); }, 60);
    EXPECT_FALSE(far.IsActiveSelf());
    EXPECT_EQ(rig.player->timeEatCoin, 1);
}

// --- The continue ---------------------------------------------------------------------------

// Both ways of the continue box: a key, and the rewarded video's reward.
class SaveMeWays : public Pickups, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveMeWays, AfterABombDeathTheHeroRisesUnderAParachuteFromWhereItLies) {
    // No parachute and no extinguisher are held, so the bomb kills and the parachute that opens
    // later comes from the continue itself. The drop goes from 20 to 8, where the rise has to
    // begin.
    Airborne(20);
    rig.player->collidedAnything = true;
    rig.player->numberParachute = 0;
    rig.player->usingExtinguisher = false;
    Touch(Bomb());
    rig.RunFor(3.1);
    ASSERT_TRUE(rig.LossOffered());
    rig.ClearEvents();

    if (GetParam())
        rig.hub->KeySaveMe();
    else
        rig.hub->RewardSaveMe();
    EXPECT_FALSE(rig.player->isDeath);
    EXPECT_FALSE(rig.player->isGameOver);
    EXPECT_TRUE(rig.player->bodyLife->IsActiveSelf());
    EXPECT_FALSE(rig.player->bodyDeath->IsActiveSelf());
    EXPECT_TRUE(rig.player->parachute->IsActiveSelf());
    EXPECT_TRUE(rig.player->usingParachute);
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::lookTop);
    // A continued hero has still touched something, so landing on the floor afterwards is a loss
    // and not a return to idle.
    EXPECT_TRUE(rig.player->collidedAnything);
    ASSERT_EQ(rig.Events("jump").size(), 1u);
    EXPECT_EQ(rig.Events("jump")[0]["kind"], "jumpParachute");
    EXPECT_FLOAT_EQ(rig.Events("jump")[0]["from"].get<float>(), 8);
    EXPECT_EQ(rig.Events("jump")[0]["rises"], true);
    EXPECT_EQ(rig.player->myAudio->clip(), rig.player->audioSaveMe);
    EXPECT_TRUE(rig.player->myAudio->isPlaying());

    // The half turn of the death is undone within a quarter of a second. Both bodies are checked,
    // as the turned one is hidden by now and would show its old angle at the next death.
    rig.RunFor(0.25);
    EXPECT_NEAR(HeroRig::Angle(rig.player->bodyDeath), 0, 1e-3);
    EXPECT_NEAR(HeroRig::Angle(rig.player->body), 0, 1e-3);
    // Alive again, the hero takes pickups.
    engine::SceneObject& coin = Touch("Coin");
    EXPECT_FALSE(coin.IsActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Pickups, SaveMeWays, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Key" : "Video"; });

// SaveMe needs an ended run or a dead hero. Called at any other time it must not open a parachute
// for nothing or disturb the coin's rise.
TEST_F(Pickups, SaveMeDuringALiveRunChangesNothing) {
    Airborne(20);
    Touch("Coin");
    rig.ClearEvents();
    rig.player->SaveMe();
    EXPECT_FALSE(rig.player->usingParachute);
    EXPECT_FALSE(rig.player->parachute->IsActiveSelf());
    EXPECT_TRUE(rig.Events("jump").empty());
}

// --- Trace and dump -------------------------------------------------------------------------

// The "powerup" lines of the trace as "name:state".
struct PowerUpCase {
    using Touching = std::function<void(const char* tag)>;
    const char* name;
    // Receives the touch helper as an argument, because the cases are built outside the fixture
    // and can't reach its protected members.
    std::function<void(const Touching& touch, HeroRig& rig)> play;
    std::vector<std::string> lines;
};

// Found by the test framework through the type, it prints the case's name in messages instead of
// raw bytes.
void PrintTo(const PowerUpCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerUpTrace : public Pickups, public ::testing::WithParamInterface<PowerUpCase> {};

TEST_P(PowerUpTrace, TellsWhenEachPowerUpIsTakenAndWhenItEnds) {
    Airborne(20);
    GetParam().play([this](const char* tag) { Touch(tag); }, rig);
    std::vector<std::string> lines;
    for (const auto& line : rig.Events("powerup"))
        lines.push_back(line["name"].get<std::string>() + ":" + line["state"].get<std::string>());
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, PowerUpTrace,
    ::testing::Values(
        PowerUpCase{"SpringAtItsApex",
                    [](const auto& touch, HeroRig& rig) {
                        touch("Spring");
                        // The extra 0.1 s goes past the apex, where the spring ends.
                        rig.RunFor(RigJumps::spring.speed + 0.1);
                    },
                    {"spring:taken", "spring:ended"}},
        // Held, opened at the end of a fall that would lose, closed at the apex of its rise.
        PowerUpCase{"ParachuteHeldOpenedAndClosed",
                    [](const auto& touch, HeroRig& rig) {
                        touch("Parachute");
                        // Adds up the rise of the coin jump that a parachute pickup gives, the 2 s
                        // fall, and the parachute's own rise. The hero starts at 20, so the fall
                        // of 8 units ends in mid-air and opens it.
                        rig.RunFor(RigJumps::coin.speed + 2 + RigJumps::parachute.speed + 0.1);
                    },
                    {"parachute:taken", "parachute:opened", "parachute:ended"}},
        PowerUpCase{"RocketAtTheFinishLine",
                    [](const auto& touch, HeroRig&) {
                        touch("Rocket");
                        touch("LineWin");
                    },
                    {"rocket:taken", "rocket:ended"}},
        PowerUpCase{"MagnetTimedOut",
                    [](const auto& touch, HeroRig& rig) {
                        touch("Magnet");
                        // Moves the count straight to its limit, so that the next frame ends the
                        // magnet without 10 s of running.
                        rig.player->countTimeMagnet = rig.player->timeMagnet;
                        rig.RunFrame();
                    },
                    {"magnet:taken", "magnet:ended"}},
        PowerUpCase{
            "EverythingHeldAtAReset",
            [](const auto& touch, HeroRig& rig) {
                touch("Extinguisher");
                touch("Parachute");
                // The lines come in the order in which the reset ends things, parachute before
                // extinguisher, not in the order they were taken.
                rig.player->ResetPlayer();
            },
            {"extinguisher:taken", "parachute:taken", "parachute:ended", "extinguisher:ended"}},
        PowerUpCase{"TheContinue",
                    [](const auto& touch, HeroRig& rig) {
                        touch("Death");
                        // The continue opens its parachute at once but reports "taken" and not
                        // "opened", the word for one that was held.
                        rig.player->SaveMe();
                    },
                    {"parachute:taken"}}),
    [](const ::testing::TestParamInfo<PowerUpCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(Pickups, EveryContactTellsItsObjectAndWhatItDid) {
    Airborne(20);
    Touch(Item("Coin", {0.5f, 20, 0}));
    // Set for one contact only, so that a single spring is blocked and later contacts are judged
    // without a ride.
    rig.player->usingRocket = true;
    Touch("Spring");
    rig.player->usingRocket = false;
    Touch("Untagged");
    Touch("Death");
    // The same kind of object as at the start, now after the loss, so only the state of the run
    // makes it "ignored" instead of "coin".
    Touch("Coin");
    std::vector<std::string> contacts;
    for (const auto& c : rig.Events("contact"))
        contacts.push_back(c["object"].get<std::string>() + " " + c["tag"].get<std::string>() +
                           " " + c["did"].get<std::string>());
    EXPECT_EQ(contacts,
              (std::vector<std::string>{"CoinItem Coin coin", "SpringItem Spring blocked",
                                        "UntaggedItem Untagged nothing", "DeathItem Death lose",
                                        "CoinItem Coin ignored"}));
    const auto effects = rig.Events("effect");
    // One contact out of five had an effect. The blocked, unknown, losing and ignored ones leave
    // none, and the effect stands at the coin, half a unit beside the hero.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0]["x"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(effects[0]["y"].get<float>(), 20);
}

TEST_F(Pickups, TheDumpShowsTheStreakTheMagnetAndEveryPowerUp) {
    Airborne(20);
    for (int i = 0; i < 3; ++i)
        Touch("Coin");
    Touch("Parachute");
    Touch("Magnet");
    // Lets both timers move off 0, so the comparison with the dump can't pass on default values.
    // It is short enough to keep the streak, which would be lost after a second.
    rig.RunFor(0.25);
    const nlohmann::json dump = rig.player->DumpState();
    const PlayerManager& p = *rig.player;
    EXPECT_EQ(dump["timeEatCoin"], 3);
    EXPECT_FLOAT_EQ(dump["timeWaitCoin"].get<float>(), p.timeWaitCoin);
    EXPECT_GT(p.timeWaitCoin, 0.2f);
    EXPECT_FLOAT_EQ(dump["countTimeMagnet"].get<float>(), p.countTimeMagnet);
    EXPECT_GT(p.countTimeMagnet, 0.2f);
    EXPECT_EQ(dump["usingMagnet"], true);
    EXPECT_EQ(dump["numberParachute"], 1);
    EXPECT_EQ(dump["collidedAnything"], true);
    for (const char* flag : {"usingSpring", "usingParachute", "usingRocket", "usingExtinguisher",
                             "usingRock", "isDeath", "isGameOver"})
        EXPECT_EQ(dump[flag], false) << flag;
}

} // namespace
