/*
 * Checks the vertical life of the hero, from a jump through its apex to a fall or a boost, and on
 * to a landing, an opened parachute or the end of the run. A test builds its own HeroRig, puts the
 * hero in a state by setting public fields, triggers one step, then runs whole frames and reads
 * heights, flags and the events the rig recorded. Heights chain through nextPoint, which holds the
 * target of the latest rise or the end of the latest fall, and which a new jump has to exceed
 * before it may rise. Tweens carry the steps that come at their end, so several tests kill one and
 * check that its follow-up stays away. Frame counts are compared exactly, so durations are turned
 * into 1/60 s frames first.
 */
#include "../fixtures/HeroRig.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayAreaInput.h"
#include "game/hero/PlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using game::JumpInfo;
using game::PlayerManager;
using game::TypeFace;
using game::testing::HeroRig;
using RigJumps = game::testing::RigJumps;

// Frames a duration of whole 1/60 s frames lasts.
int Frames(float seconds) {
    // Adding a half before the cast rounds to the nearest whole frame. A product such as 0.15f *
    // 60 may land a hair off 9, and a plain cast would lose a frame whenever it landed below. This
    // works for durations of zero and up.
    return static_cast<int>(seconds * 60 + 0.5f);
}

// Flattens the apex events to short texts so that a test can compare a whole chain at once. An
// apex that ended nothing gives the bare decision, such as "fall"; one that ended a power-up gives
// both parts, such as "boost:spring". The order is that in which the apexes were recorded.
std::vector<std::string> Decisions(const HeroRig& rig) {
    std::vector<std::string> decisions;
    for (const auto& apex : rig.Events("apex"))
        decisions.push_back(apex["decision"].get<std::string>() +
                            (apex["ended"] == "" ? "" : ":" + apex["ended"].get<std::string>()));
    return decisions;
}

// The hero in the air as a run has it, at a height, with nothing under way.
void Airborne(HeroRig& rig, float y) {
    // Both run flags are set by hand because no first tap takes place. nextPoint is left as the
    // rig has it, so a test that needs an earlier promise of height writes it afterwards.
    rig.PlaceHero(0, y);
    rig.player->isStartGame = true;
    rig.player->isFlying = true;
}

// --- The chain ------------------------------------------------------------------------------

TEST(JumpChain, TheStartJumpRisesToItsHeightThenFallsBackToTheGround) {
    HeroRig rig;
    rig.player->TapFirstJump();
    ASSERT_EQ(rig.Events("jump").size(), 1u);
    const auto jump = rig.Events("jump")[0];
    EXPECT_EQ(jump["kind"], "jumpStart");
    EXPECT_FLOAT_EQ(jump["from"].get<float>(), 0);
    EXPECT_FLOAT_EQ(jump["target"].get<float>(), 6);
    EXPECT_EQ(jump["rises"], true);
    EXPECT_FLOAT_EQ(rig.player->nextPoint, 6);

    // The apex has to come on the exact last frame of the rise, neither a frame early nor late.
    // The fall is started in that same step, which is why its event can be read at once while the
    // hero still stands at 6.
    EXPECT_EQ(rig.FramesUntil([&] { return !rig.Events("apex").empty(); }),
              Frames(RigJumps::start.speed));
    EXPECT_FLOAT_EQ(rig.Y(), 6);
    EXPECT_EQ(rig.Events("apex")[0]["kind"], "jumpStart");
    EXPECT_EQ(Decisions(rig), std::vector<std::string>{"fall"});
    // A fall drops 12 units but is cut off at the ground: 6 - 12 gives -6, so the end becomes 0.
    // Because it was cut, canDie is false and reaching the end doesn't lose the run. nextPoint now
    // holds the end of the fall instead of the height of the jump.
    const auto fall = rig.Events("fall").at(0);
    EXPECT_FLOAT_EQ(fall["from"].get<float>(), 6);
    EXPECT_FLOAT_EQ(fall["to"].get<float>(), 0);
    EXPECT_EQ(fall["canDie"], false) << "cut off at the ground";
    EXPECT_FLOAT_EQ(rig.player->nextPoint, 0);

    // Comparing with == is deliberate: the tween sets its end value exactly on the last of its 120
    // frames, and any earlier frame must still be above it. The extra second afterwards gives a
    // wrongly started end step time to show itself.
    EXPECT_EQ(rig.FramesUntil([&] { return rig.Y() == 0; }), 120);
    rig.RunFor(1);
    EXPECT_FALSE(rig.player->isGameOver) << "only the floor decides a fall cut off at 0";
    EXPECT_FALSE(rig.LossOffered());
    EXPECT_TRUE(rig.player->isFlying);
}

struct FallTimeCase {
    const char* name;
    std::function<void(HeroRig&)> start;
    float seconds;
    // Compared with the x scale of both the body and the head on the landing frame. The falls of a
    // run finish at 0.75, the fall of an idle hop at the resting 1.
    float bodyXAtEnd; // idle hops leave the squash alone
};

class FallTime : public testing::TestWithParam<FallTimeCase> {};

// From the frame in which the fall began to the one on which it lands on its end.
TEST_P(FallTime, DependsOnWhatStartedItNotOnItsDrop) {
    const FallTimeCase& c = GetParam();
    HeroRig rig;
    c.start(rig);
    // A case may start its fall at once, as the SetFallDown ones do, or only at the apex of a
    // jump. The wait covers both, and ASSERT_GE with 0 rejects the negative count that stands for
    // a condition not met within the limit.
    ASSERT_GE(rig.FramesUntil([&] { return !rig.Events("fall").empty(); }, 200), 0);
    long long began = 0;
    // The raw list is searched because its entries carry the frame number next to the name. Taking
    // the start from the event keeps the measured time right however many frames the wait above
    // ran.
    for (const auto& e : rig.events)
        if (e.name == "fall")
            began = e.frame;
    const float to = rig.Events("fall")[0]["to"].get<float>();
    ASSERT_GE(rig.FramesUntil([&] { return rig.Y() == to; }, 400), 0);
    EXPECT_EQ(rig.scene.time.frameCount() - began, Frames(c.seconds));
    EXPECT_FLOAT_EQ(HeroRig::Scale(rig.player->body).x, c.bodyXAtEnd);
    EXPECT_FLOAT_EQ(HeroRig::Scale(rig.player->head).x, c.bodyXAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallTime,
    testing::Values(
        FallTimeCase{"AfterTheStartJump", [](HeroRig& r) { r.player->TapFirstJump(); }, 2, 0.75f},
        FallTimeCase{"FromHighUp",
                     [](HeroRig& r) {
                         Airborne(r, 20);
                         r.player->SetFallDown(r.player->jumpCoin);
                     },
                     2, 0.75f},
        FallTimeCase{"AfterARock",
                     [](HeroRig& r) {
                         // This fall goes from 20 to 8 just like the one from high up, yet takes
                         // half the time. The flag is set before SetFallDown so that the fall
                         // begins as a rock's fall.
                         Airborne(r, 20);
                         r.player->usingRock = true;
                         r.player->SetFallDown(r.player->jumpCoin);
                     },
                     1, 0.75f},
        FallTimeCase{"AfterARockNearTheGround",
                     [](HeroRig& r) {
                         // The drop is cut to 3 units here, against 12 in the case before, and
                         // still takes the full second. A time scaled by the drop would give 0.25
                         // s and fail.
                         Airborne(r, 3);
                         r.player->usingRock = true;
                         r.player->SetFallDown(r.player->jumpCoin);
                     },
                     1, 0.75f},
        FallTimeCase{"AfterAnIdleHop", [](HeroRig& r) { r.player->JumpIdle(); }, 0.25f, 1}),
    [](const testing::TestParamInfo<FallTimeCase>& param) { return param.param.name; });

// One fall from a given height and what its end must bring. Without a parachute the end is from -
// 12, with one or more it is from - 8, and either is cut off at 0. Whether the cut took place
// decides the outcome, not the end height alone: 12 - 12 is 0 without a cut and loses, 5 - 12 is
// cut to 0 and doesn't.
struct FallEndCase {
    const char* name;
    float from;
    int parachutes;
    float end;
    bool lost;
    bool opens;
};

class FallEnd : public testing::TestWithParam<FallEndCase> {};

TEST_P(FallEnd, LosesInMidAirUnlessAParachuteOpens) {
    const FallEndCase& c = GetParam();
    HeroRig rig;
    Airborne(rig, c.from);
    rig.player->numberParachute = c.parachutes;
    rig.player->SetFallDown(rig.player->jumpCoin);
    // The end is known as soon as the fall starts, before a frame has run. The 120 frames that
    // follow are the full 2 s, so the end step has run when the checks below are made. A parachute
    // rise begun by that step hasn't moved the hero yet, so the height is still the end of the
    // fall.
    EXPECT_FLOAT_EQ(rig.player->nextPoint, c.end);
    rig.RunFrames(120);
    EXPECT_FLOAT_EQ(rig.Y(), c.end);

    EXPECT_EQ(rig.player->isGameOver, c.lost);
    EXPECT_EQ(rig.LossOffered(), c.lost);
    EXPECT_EQ(rig.Events("gameover").size(), c.lost ? 1u : 0u);
    EXPECT_EQ(rig.player->usingParachute, c.opens);
    EXPECT_EQ(rig.player->parachute->IsActiveSelf(), c.opens);
    // A parachute is spent at the moment it opens, not when the shorter fall is chosen. That is
    // why a fall from 6, cut off at the ground, leaves the count at 1, while a fall from 8, which
    // reaches 0 uncut, takes it down to 0.
    EXPECT_EQ(rig.player->numberParachute, c.parachutes - (c.opens ? 1 : 0));
    if (!c.opens)
        return;
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::lookTop);
    EXPECT_EQ(rig.Events("jump").back()["kind"], "jumpParachute");
    // The parachute rises linearly: halfway through its time, halfway up.
    rig.RunFrames(Frames(RigJumps::parachute.speed) / 2);
    EXPECT_NEAR(rig.Y(), c.end + RigJumps::parachute.distance / 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallEnd,
    testing::Values(FallEndCase{"HighUpLoses", 20, 0, 8, true, false},
                    FallEndCase{"CutOffAtTheGround", 5, 0, 0, false, false},
                    FallEndCase{"EndingExactlyAtZeroIsMidAir", 12, 0, 0, true, false},
                    FallEndCase{"OneParachuteDropsEightAndOpens", 20, 1, 12, false, true},
                    FallEndCase{"ParachutesAreUsedOneAtATime", 20, 2, 12, false, true},
                    FallEndCase{"ACutOffFallKeepsTheParachute", 6, 1, 0, false, false},
                    FallEndCase{"AParachuteFallEndingAtZeroOpens", 8, 1, 0, false, true}),
    [](const testing::TestParamInfo<FallEndCase>& param) { return param.param.name; });

// isGameOver is written directly because SetGameOver would also stop the fall, and its end step is
// what this test needs to reach. The 60 and 61 frames together pass the 120 of the fall by one.
// The end step must then see that the run is over and add neither an offer nor a second gameover
// event.
TEST(JumpChain, TheLossIsOfferedOnceEvenIfTheRunIsAlreadyOver) {
    HeroRig rig;
    Airborne(rig, 20);
    rig.player->SetFallDown(rig.player->jumpCoin);
    rig.RunFrames(60);
    rig.player->isGameOver = true; // ended meanwhile by something else, the fall left running
    rig.RunFrames(61);
    EXPECT_FALSE(rig.LossOffered());
    EXPECT_TRUE(rig.Events("gameover").empty());
}

// --- nextPoint ------------------------------------------------------------------------------

TEST(NextPoint, AJumpBelowTheTargetLeavesTheRiseUnderWayToFinish) {
    // The dollar promises 7. One frame later the coin's own target is still below that, so the
    // coin is recorded with rises false and must leave both nextPoint and the tween of the dollar
    // alone. Restarting or killing that tween would shift the apex or lose it.
    HeroRig rig;
    Airborne(rig, 0);
    rig.player->Jump(rig.player->jumpDollar);
    rig.RunFrame();
    rig.player->Jump(rig.player->jumpCoin);
    EXPECT_EQ(rig.Events("jump").back()["rises"], false);
    EXPECT_FLOAT_EQ(rig.player->nextPoint, 7);
    // The coin started no rise, so the dollar's apex comes on time, at the dollar's height.
    EXPECT_EQ(rig.FramesUntil([&] { return !rig.Events("apex").empty(); }),
              Frames(RigJumps::dollar.speed) - 1);
    EXPECT_EQ(rig.Events("apex")[0]["kind"], "jumpDollar");
    EXPECT_FLOAT_EQ(rig.Y(), 7);
}

// Covers the jump that is refused a rise while the hero is falling. The fall had set nextPoint to
// 8, so 40 is written over it to stand above what a coin can reach. The jump still kills the fall,
// leaving the hero hanging where it was, with no rise and therefore no apex. The last 150 frames
// outlast the 90 that the killed fall had left, so a surviving end step would show up as a loss or
// a changed height.
TEST(NextPoint, AJumpThatDoesNotRiseStillStopsAFallAndSwingsTheArms) {
    HeroRig rig;
    Airborne(rig, 20);
    rig.player->SetFallDown(rig.player->jumpCoin);
    rig.RunFrames(30);
    const float held = rig.Y();
    rig.player->nextPoint = 40; // a height promised by an earlier jump
    rig.player->Jump(rig.player->jumpCoin);
    EXPECT_EQ(rig.Events("jump").back()["rises"], false);
    rig.RunFrames(30);
    // A swing takes the left arm below 0 first and then to 50, so 50 shows that both halves have
    // run.
    EXPECT_FLOAT_EQ(rig.Angle(rig.player->lHand), 50) << "the arms swung down again";
    rig.RunFrames(150);
    EXPECT_FLOAT_EQ(rig.Y(), held);
    EXPECT_FLOAT_EQ(rig.player->nextPoint, 40);
    EXPECT_FALSE(rig.player->isGameOver);
    EXPECT_TRUE(rig.Events("apex").empty());
}

struct SpringCoinCase {
    const char* name;
    int coinFrame; // frames into the spring rise at which a coin is taken
};

class SpringCoin : public testing::TestWithParam<SpringCoinCase> {};

// A coin during a spring rise starts no rise but may promise more height. The boost at the
// spring's apex rises by its own distance, or to the promised height when that is higher
// (otherwise the hero would hang in the air with no rise or fall left to end it).
TEST_P(SpringCoin, TheBoostReachesTheHigherOfItsOwnTargetAndThePromisedHeight) {
    HeroRig rig;
    Airborne(rig, 0);
    // The flag is set after the jump, the order in which a taken spring does it. It has to be
    // there before the apex, where it is read to decide on a boost.
    rig.player->Jump(rig.player->jumpSpring);
    rig.player->usingSpring = true;
    rig.RunFrames(GetParam().coinFrame);
    const float coinY = rig.Y();
    rig.player->Jump(rig.player->jumpCoin);
    EXPECT_EQ(rig.Events("jump").back()["rises"], false);
    // The coin may only raise the promise: a target of 12 or less leaves the 12 of the spring in
    // place, a higher one replaces it.
    EXPECT_FLOAT_EQ(rig.player->nextPoint, std::max(12.0f, coinY + RigJumps::coin.distance));

    ASSERT_GE(rig.FramesUntil([&] { return rig.Events("apex").size() == 1; }), 0);
    EXPECT_FLOAT_EQ(rig.Y(), 12) << "the spring rise went on to its own apex";
    // The boost would go from 12 to 16 by itself. A promise of 14 changes nothing, as 16 is
    // higher; a promise of 17 makes the boost go to 17. Were the boost checked against the promise
    // like a normal jump, it would not rise in the second case and the chain would stop at 12.
    const float peak = std::max(12 + RigJumps::last.distance, coinY + RigJumps::coin.distance);
    ASSERT_GE(rig.FramesUntil([&] { return rig.Events("apex").size() == 2; }), 0);
    EXPECT_FLOAT_EQ(rig.Y(), peak);
    EXPECT_EQ(Decisions(rig), (std::vector<std::string>{"boost:spring", "fall"}));
    // The second apex has already started the fall, so nextPoint is the end of that fall: a peak
    // of 16 gives 4.
    EXPECT_FLOAT_EQ(rig.player->nextPoint, std::max(0.0f, peak - 12));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpringCoin,
                         testing::Values(SpringCoinCase{"LowCoinPromisesNothing", 10},
                                         SpringCoinCase{"PromiseBelowTheBoost", 40},
                                         SpringCoinCase{"PromiseAboveTheBoost", 55}),
                         [](const testing::TestParamInfo<SpringCoinCase>& param) {
                             return param.param.name;
                         });

// --- Kinds of jump --------------------------------------------------------------------------

struct KindCase {
    const char* kind;
    // A pointer to the member rather than a JumpInfo, because the hero recognises a kind by the
    // field that holds it and two fields may hold equal values.
    JumpInfo PlayerManager::*field;
    engine::Ease ease;
    float squash; // seconds to the full squash
};

class JumpKind : public testing::TestWithParam<KindCase> {};

// Follows one jump frame by frame and looks at four moments: a third of the rise for the easing,
// the frame before the full squash, the full squash itself, and the return to normal scale 0.15 s
// later. With a squash of 0.1 s these last three are frames 5, 6 and 15; for the spring's 1.5 s
// they are 89, 90 and 99. The run isn't over here, so jumpOverGame squashes like the other kinds,
// unlike in the win test further down.
TEST_P(JumpKind, RisesWithItsEasingAndSquashesForItsTime) {
    const KindCase& c = GetParam();
    HeroRig rig;
    Airborne(rig, 0);
    // Has to stay a reference into the player. A copy would hold the same numbers but would no
    // longer be one of the fields by which the kind is told.
    const JumpInfo& info = rig.player->*c.field;
    rig.player->Jump(info);
    EXPECT_EQ(rig.Events("jump").back()["kind"], c.kind);
    // A third of the way the easings are well apart: OutQuad has covered about 5/9 of the
    // distance, Linear 1/3. At the end they would agree and the check would tell nothing.
    const int probe = Frames(info.speed) / 3;
    const int full = Frames(c.squash);
    const int back = full + Frames(0.15f);
    const engine::SceneObject* body = rig.player->body;
    const engine::SceneObject* head = rig.player->head;
    // Either moment can be the later one, depending on the kind, so the loop runs to the larger of
    // the two.
    for (int frame = 1; frame <= std::max(probe, back); ++frame) {
        rig.RunFrame();
        if (frame == probe) {
            // Taken from the whole frames and not written as 1/3, since the integer division may
            // have rounded the probe down.
            const float t = static_cast<float>(probe) / static_cast<float>(Frames(info.speed));
            EXPECT_NEAR(rig.Y(), info.distance * engine::Evaluate(c.ease, t), 1e-4f);
        }
        if (frame == full - 1) {
            // Being short of 1.25 one frame earlier shows that the squash takes its whole time and
            // wasn't reached ahead of it.
            EXPECT_LT(HeroRig::Scale(body).y, 1.25f);
        }
        if (frame == full) {
            EXPECT_FLOAT_EQ(HeroRig::Scale(body).y, 1.25f);
            EXPECT_FLOAT_EQ(HeroRig::Scale(head).y, 1.25f);
        }
        if (frame == back) {
            EXPECT_FLOAT_EQ(HeroRig::Scale(body).y, 1) << "back from the squash";
            EXPECT_FLOAT_EQ(HeroRig::Scale(head).y, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JumpKind,
    testing::Values(
        KindCase{"jumpIdle", &PlayerManager::jumpIdle, engine::Ease::OutQuad, 0.1f},
        KindCase{"jumpStart", &PlayerManager::jumpStart, engine::Ease::OutQuad, 0.1f},
        KindCase{"jumpCoin", &PlayerManager::jumpCoin, engine::Ease::OutQuad, 0.1f},
        KindCase{"jumpDollar", &PlayerManager::jumpDollar, engine::Ease::OutQuad, 0.1f},
        KindCase{"jumpSpring", &PlayerManager::jumpSpring, engine::Ease::OutQuad, 1.5f},
        KindCase{"jumpParachute", &PlayerManager::jumpParachute, engine::Ease::Linear, 0.1f},
        KindCase{"jumpRocket", &PlayerManager::jumpRocket, engine::Ease::Linear, 1.8f},
        KindCase{"jumpLast", &PlayerManager::jumpLast, engine::Ease::OutQuad, 0.1f},
        KindCase{"jumpOverGame", &PlayerManager::jumpOverGame, engine::Ease::OutExpo, 0.1f}),
    [](const testing::TestParamInfo<KindCase>& param) { return param.param.kind; });

// Gives the rocket the numbers of the coin, so only the field passed to Jump can tell them apart.
// With equal distance and time the easing alone decides the height after ten frames. At a share t
// of the time Linear gives t and OutQuad 2t - t * t, which is larger until the end. The lambda
// uses EXPECT because ASSERT needs a function that returns void.
TEST(JumpKind, KindsWithEqualValuesAreStillToldApartByWhichFieldHoldsThem) {
    auto heightAfterTenFrames = [](JumpInfo PlayerManager::*field, const char* kind) {
        HeroRig rig;
        Airborne(rig, 0);
        rig.player->jumpRocket = rig.player->jumpCoin; // same distance and time
        rig.player->Jump(rig.player->*field);
        EXPECT_EQ(rig.Events("jump").back()["kind"], kind);
        rig.RunFrames(10);
        return rig.Y();
    };
    const float coin = heightAfterTenFrames(&PlayerManager::jumpCoin, "jumpCoin");
    const float rocket = heightAfterTenFrames(&PlayerManager::jumpRocket, "jumpRocket");
    EXPECT_LT(rocket, coin) << "the rocket rises linearly, the coin eases out";
}

// --- Apex -----------------------------------------------------------------------------------

struct PowerUpCase {
    // Serves twice: as the name of the test case and as the text expected after "boost:", so it
    // must match what the apex event reports.
    const char* name;
    JumpInfo PlayerManager::*jump;
    std::function<void(PlayerManager&)> take;
    std::function<void(const PlayerManager&)> ended;
};

class PowerUpApex : public testing::TestWithParam<PowerUpCase> {};

// Each power-up is switched on by hand after its jump, with the objects it shows or hides, so the
// apex alone is tested and not the pickup. The first apex must clear it and start jumpLast; the
// second finds nothing left to end and falls.
TEST_P(PowerUpApex, EndsAtTheApexWithOneBoostAndTheNextApexFalls) {
    const PowerUpCase& c = GetParam();
    HeroRig rig;
    Airborne(rig, 0);
    rig.player->Jump(rig.player->*c.jump);
    c.take(*rig.player);
    ASSERT_GE(rig.FramesUntil([&] { return rig.Events("apex").size() == 1; }), 0);
    c.ended(*rig.player);
    EXPECT_EQ(rig.Events("jump").back()["kind"], "jumpLast");
    // Read in the frame of the apex, before the boost has moved the hero, so the boost can be
    // measured from it.
    const float apex = rig.Y();
    ASSERT_EQ(rig.FramesUntil([&] { return rig.Events("apex").size() == 2; }),
              Frames(RigJumps::last.speed));
    EXPECT_FLOAT_EQ(rig.Y(), apex + RigJumps::last.distance);
    EXPECT_EQ(Decisions(rig), (std::vector<std::string>{std::string("boost:") + c.name, "fall"}));
}

INSTANTIATE_TEST_SUITE_P(
    PowerUps, PowerUpApex,
    testing::Values(PowerUpCase{"spring", &PlayerManager::jumpSpring,
                                [](PlayerManager& p) { p.usingSpring = true; },
                                [](const PlayerManager& p) { EXPECT_FALSE(p.usingSpring); }},
                    PowerUpCase{"parachute", &PlayerManager::jumpParachute,
                                [](PlayerManager& p) {
                                    p.parachute->SetActive(true);
                                    p.usingParachute = true;
                                },
                                [](const PlayerManager& p) {
                                    EXPECT_FALSE(p.usingParachute);
                                    EXPECT_FALSE(p.parachute->IsActiveSelf());
                                }},
                    PowerUpCase{"rocket", &PlayerManager::jumpRocket,
                                [](PlayerManager& p) {
                                    p.handNormal->SetActive(false);
                                    p.handRocket->SetActive(true);
                                    p.usingRocket = true;
                                },
                                [](const PlayerManager& p) {
                                    EXPECT_FALSE(p.usingRocket);
                                    EXPECT_TRUE(p.handNormal->IsActiveSelf());
                                    EXPECT_FALSE(p.handRocket->IsActiveSelf());
                                }},
                    PowerUpCase{"magnet", &PlayerManager::jumpCoin,
                                [](PlayerManager& p) {
                                    p.usingMagnet = true;
                                    p.colliderMagnet->SetActive(true);
                                },
                                [](const PlayerManager& p) {
                                    EXPECT_FALSE(p.usingMagnet);
                                    EXPECT_FALSE(p.colliderMagnet->IsActiveSelf());
                                }}),
    [](const testing::TestParamInfo<PowerUpCase>& param) { return param.param.name; });

// Two power-ups at once must be spent at separate apexes, the rocket first. The heights show it:
// the rocket reaches 15, its boost 19, and the boost for the magnet 23. Ending both at the first
// apex would lose 4 units and one boost.
TEST(Apex, ARocketWithTheMagnetOnEndsOnePowerUpPerApex) {
    HeroRig rig;
    Airborne(rig, 0);
    rig.player->Jump(rig.player->jumpRocket);
    rig.player->handNormal->SetActive(false);
    rig.player->handRocket->SetActive(true);
    rig.player->usingRocket = true;
    rig.player->usingMagnet = true;
    rig.player->colliderMagnet->SetActive(true);

    ASSERT_GE(rig.FramesUntil([&] { return rig.Events("apex").size() == 1; }), 0);
    EXPECT_FLOAT_EQ(rig.Y(), 15);
    EXPECT_FALSE(rig.player->usingRocket);
    EXPECT_TRUE(rig.player->usingMagnet) << "the magnet waits for the next apex";
    ASSERT_GE(rig.FramesUntil([&] { return rig.Events("apex").size() == 2; }), 0);
    EXPECT_FLOAT_EQ(rig.Y(), 19);
    EXPECT_FALSE(rig.player->usingMagnet);
    EXPECT_FALSE(rig.player->colliderMagnet->IsActiveSelf());
    ASSERT_GE(rig.FramesUntil([&] { return rig.Events("apex").size() == 3; }), 0);
    EXPECT_FLOAT_EQ(rig.Y(), 23);
    EXPECT_EQ(Decisions(rig), (std::vector<std::string>{"boost:rocket", "boost:magnet", "fall"}));
    // The fall from 23 ends at 11, in mid-air.
    rig.RunFrames(120);
    EXPECT_FLOAT_EQ(rig.Y(), 11);
    EXPECT_TRUE(rig.LossOffered());
}

// Death is set during the rise, so the apex still comes but must give no boost. The spring flag
// staying true shows that the step for power-ups was passed over, not that it ran and found
// nothing.
TEST(Apex, AtTheApexOfADeadHeroItFallsAndKeepsItsPowerUp) {
    HeroRig rig;
    Airborne(rig, 0);
    rig.player->Jump(rig.player->jumpSpring);
    rig.player->usingSpring = true;
    rig.player->isDeath = true;
    ASSERT_GE(rig.FramesUntil([&] { return !rig.Events("apex").empty(); }), 0);
    EXPECT_EQ(Decisions(rig), std::vector<std::string>{"fall"});
    EXPECT_TRUE(rig.player->usingSpring);
}

// --- The end of a run -----------------------------------------------------------------------

TEST(GameOver, ClosesTheParachuteLetsTheRiseFinishAndNeverFalls) {
    // The end of a run stops falls but not rises. The parachute is closed 20 frames into its rise,
    // yet the hero goes on to 6, where the apex decides "over" in place of a fall or a boost.
    // Three more seconds, longer than a 2 s fall, confirm that it stays there.
    HeroRig rig;
    Airborne(rig, 0);
    rig.player->parachute->SetActive(true);
    rig.player->Jump(rig.player->jumpParachute);
    rig.player->usingParachute = true;
    rig.RunFrames(20);
    rig.player->SetGameOver();
    EXPECT_FALSE(rig.player->usingParachute);
    EXPECT_FALSE(rig.player->parachute->IsActiveSelf());
    EXPECT_EQ(rig.Events("gameover").size(), 1u);
    EXPECT_FALSE(rig.LossOffered()) << "SetGameOver alone offers nothing";

    ASSERT_GE(rig.FramesUntil([&] { return !rig.Events("apex").empty(); }), 0);
    EXPECT_FLOAT_EQ(rig.Y(), 6);
    EXPECT_EQ(Decisions(rig), std::vector<std::string>{"over"});
    rig.RunFor(3);
    EXPECT_FLOAT_EQ(rig.Y(), 6);
    EXPECT_TRUE(rig.Events("fall").empty());
}

// The fall is stopped a quarter of the way through its 120 frames. The three seconds that follow
// exceed the 1.5 s it had left, so its end step would have run by now if the tween were still
// alive. The hands must be swapped back here because no apex will come to do it.
TEST(GameOver, StopsAFallWhereItIsAndPutsTheRocketAway) {
    HeroRig rig;
    Airborne(rig, 20);
    rig.player->handNormal->SetActive(false);
    rig.player->handRocket->SetActive(true);
    rig.player->usingRocket = true;
    rig.player->SetFallDown(rig.player->jumpCoin);
    rig.RunFrames(30);
    const float held = rig.Y();
    rig.player->SetGameOver();
    EXPECT_TRUE(rig.player->handNormal->IsActiveSelf());
    EXPECT_FALSE(rig.player->handRocket->IsActiveSelf());
    rig.RunFor(3);
    EXPECT_FLOAT_EQ(rig.Y(), held);
    EXPECT_FALSE(rig.LossOffered()) << "the killed fall's end never ran";
}

// SetGameOver goes before the jump, as at the finish line, since a jump made after the end of the
// run undoes the squash slowly instead of making a new one. Three frames of the coin's jump leave
// the arms and the squash halfway, which gives the win something to take over.
TEST(GameOver, TheWinJumpRisesFastRaisesTheArmsAndUndoesTheSquashOverASecond) {
    HeroRig rig;
    Airborne(rig, 0);
    rig.player->Jump(rig.player->jumpCoin);
    rig.RunFrames(3); // squashing
    rig.player->SetGameOver();
    rig.player->Jump(rig.player->jumpOverGame);
    // The coin's arm swing is killed: its second half never cuts in.
    const float arm = rig.Angle(rig.player->lHand);
    // After 20 of 60 frames OutQuad has covered 5/9 of the way from the angle read above to 50. A
    // coin swing still alive would pull the arm off this curve.
    rig.RunFrames(20);
    EXPECT_NEAR(rig.Angle(rig.player->lHand),
                arm + (50 - arm) * engine::Evaluate(engine::Ease::OutQuad, 20.0f / 60), 1e-3f);
    rig.RunFrames(39);
    // At frame 59 the easing still lacks 1/3600 of the way, little but enough for a strict
    // comparison. The next frame completes the second, and arms and scales must then be exact.
    EXPECT_LT(rig.Angle(rig.player->lHand), 50);
    EXPECT_GT(HeroRig::Scale(rig.player->body).y, 1);
    rig.RunFrame();
    EXPECT_FLOAT_EQ(rig.Angle(rig.player->lHand), 50);
    EXPECT_FLOAT_EQ(rig.Angle(rig.player->rHand), -50);
    for (const engine::SceneObject* part : {rig.player->head, rig.player->body}) {
        EXPECT_FLOAT_EQ(HeroRig::Scale(part).x, 1);
        EXPECT_FLOAT_EQ(HeroRig::Scale(part).y, 1);
    }
}

struct TapCase {
    const char* name;
    std::function<void(HeroRig&)> before;
    bool starts;
};

class FirstTap : public testing::TestWithParam<TapCase> {};

TEST_P(FirstTap, StartsARunOnlyFromTheIdleState) {
    const TapCase& c = GetParam();
    HeroRig rig;
    c.before(rig);
    // Drops the jump made by the preparation itself, as in "AlreadyStarted", so that only the tap
    // under test is counted.
    rig.ClearEvents();
    rig.player->TapFirstJump();
    EXPECT_EQ(rig.Events("jump").size(), c.starts ? 1u : 0u);
    if (c.starts) {
        EXPECT_TRUE(rig.player->isStartGame);
        EXPECT_EQ(rig.Events("jump")[0]["kind"], "jumpStart");
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, FirstTap,
    testing::Values(TapCase{"Fresh", [](HeroRig&) {}, true},
                    TapCase{"AlreadyStarted", [](HeroRig& r) { r.player->TapFirstJump(); }, false},
                    TapCase{"Dead", [](HeroRig& r) { r.player->isDeath = true; }, false},
                    TapCase{"Over", [](HeroRig& r) { r.player->isGameOver = true; }, false},
                    TapCase{"IdleAgainAfterALanding",
                            [](HeroRig& r) {
                                r.player->TapFirstJump();
                                r.RunFor(3);
                                // Called directly in place of a floor contact, which would end the
                                // same way for a hero that touched nothing. It brings the idle
                                // state back, so the next tap starts a run again.
                                r.player->ResetPlayer(); // the floor, nothing touched
                            },
                            true}),
    [](const testing::TestParamInfo<TapCase>& param) { return param.param.name; });

// --- Killed tweens --------------------------------------------------------------------------

TEST(KilledTweens, ARiseKilledByKillAllAniNeverReachesItsApex) {
    // KillAllAni drops the tween together with the step at its end. Otherwise the apex would still
    // come and start a fall for a hero whose motion was stopped.
    HeroRig rig;
    rig.player->TapFirstJump();
    rig.RunFrames(10);
    rig.player->KillAllAni();
    const float held = rig.Y();
    rig.RunFor(3);
    EXPECT_TRUE(rig.Events("apex").empty());
    EXPECT_TRUE(rig.Events("fall").empty());
    EXPECT_FLOAT_EQ(rig.Y(), held);
}

// The first fall would reach its end at frame 120; the 60 and 65 frames here go past that point.
// Had the jump left the old end step alive, the run would be lost while the hero is on its way
// with the new jump.
TEST(KilledTweens, AJumpDuringAFallCancelsThatFallsEnd) {
    HeroRig rig;
    Airborne(rig, 20);
    rig.player->SetFallDown(rig.player->jumpCoin); // would end at 8 after 2 s and lose
    rig.RunFrames(60);
    rig.player->Jump(rig.player->jumpCoin);
    rig.RunFrames(65);
    EXPECT_FALSE(rig.LossOffered());
    EXPECT_TRUE(rig.Events("gameover").empty());
    // Only the new jump's own fall ends the run, once.
    rig.RunFor(3);
    EXPECT_EQ(rig.Events("gameover").size(), 1u);
}

// Three frames are half of the 6-frame squash, and the arm is still in its first, downward half.
// The follow-up halves are waiting to begin at this point, so the kill has to catch those too and
// not just the tweens in motion.
TEST(KilledTweens, TheSecondArmSwingAndTheSquashReturnNeverStartAfterAKill) {
    HeroRig rig;
    Airborne(rig, 0);
    rig.player->Jump(rig.player->jumpCoin);
    rig.RunFrames(3);
    rig.player->KillAllAni();
    const float arm = rig.Angle(rig.player->lHand);
    const float squash = HeroRig::Scale(rig.player->body).y;
    EXPECT_LT(arm, 0);
    EXPECT_GT(squash, 1);
    rig.RunFor(1);
    EXPECT_FLOAT_EQ(rig.Angle(rig.player->lHand), arm);
    EXPECT_FLOAT_EQ(HeroRig::Scale(rig.player->body).y, squash);
}

TEST(KilledTweens, TheHeroRemovedMidRiseRunsNoStepOfItsOwn) {
    HeroRig rig;
    rig.player->TapFirstJump();
    rig.RunFrames(10);
    // The hub and the input drop their pointers first, so that neither reaches for the hero in the
    // frames run after Destroy.
    rig.hub->myPlayer = nullptr;
    rig.playArea->myPlayer = nullptr;
    rig.scene.Destroy(*rig.player);
    rig.RunFor(3);
    EXPECT_TRUE(rig.Events("apex").empty());
}

TEST(HeroState, TheDumpReportsPositionTargetFlagsAndFace) {
    HeroRig rig;
    Airborne(rig, 20);
    rig.player->numberParachute = 1;
    // No frame runs after this, so the height is still 20 while nextPoint already shows the end of
    // the fall, 20 - 8. The parachute is held but not open, which is why the count is 1 and
    // usingParachute false. The face is dumped by its name and not as a number.
    rig.player->SetFallDown(rig.player->jumpCoin);
    const nlohmann::json state = rig.player->DumpState();
    EXPECT_FLOAT_EQ(state["position"][1].get<float>(), 20);
    EXPECT_FLOAT_EQ(state["nextPoint"].get<float>(), 12);
    EXPECT_EQ(state["numberParachute"], 1);
    EXPECT_EQ(state["isFlying"], true);
    EXPECT_EQ(state["isGameOver"], false);
    EXPECT_EQ(state["usingParachute"], false);
    EXPECT_EQ(state["myFaceNow"], "scaredA");
}

} // namespace
