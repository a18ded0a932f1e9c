/*
 * Checks the hero's visible state: faces, the scared sequence with its sounds, the reset, the idle
 * loop and the outfits. Each test builds its own rig, calls the player directly or through a
 * registered operation, and steps frames at sixty per second, so delays are checked as frame
 * counts. ResetPlayer arms RandomJumpIdle, which picks a wave or a hop through JumpIdle, and a
 * later reset arms it again, which keeps the loop going. Tests of random choices run over several
 * seeds or repeat the draw until the wanted case appears.
 */
#include "../fixtures/HeroRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/flow/SaveKeys.h"
#include "game/hero/ClotheManager.h"
#include "game/hero/PlayerManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::PlayerManager;
using game::TypeFace;
using game::testing::HeroRig;
using RigJumps = game::testing::RigJumps;
using Faces = std::vector<std::string>;

// Returns the id of the clip being heard, or an empty string when the source is silent or has no
// clip. Tests can thus compare for silence and for a given clip in the same way.
std::string PlayingClip(const HeroRig& rig) {
    const engine::AudioSource* audio = rig.player->myAudio;
    return audio->isPlaying() && audio->clip() ? audio->clip()->id : "";
}

// --- Faces ----------------------------------------------------------------------------------

struct FaceCase {
    int value;
    Faces shown;
};

class Face : public testing::TestWithParam<FaceCase> {};

// Through the registered operation, as scripts and animation events reach it.
TEST_P(Face, ShowsExactlyItsOwnFaceObject) {
    const FaceCase& c = GetParam();
    HeroRig rig;
    // Starts from another face, so that a call that changed nothing would fail in the rows other
    // than 8.
    rig.player->SetFace(TypeFace::scaredC);
    ASSERT_TRUE(rig.scene.operations().Call(*rig.player, "SetFace", c.value));
    EXPECT_EQ(rig.ShownFaces(), c.shown);
    EXPECT_EQ(static_cast<int>(rig.player->myFaceNow), c.value);
}

// The values 0 to 8 each have a face object. The values 9 and -1 lie outside that range: they hide
// all faces, yet are still stored as the current face.
INSTANTIATE_TEST_SUITE_P(Values, Face,
                         testing::Values(FaceCase{0, {"FaceNormal"}}, FaceCase{1, {"FaceLookLeft"}},
                                         FaceCase{2, {"FaceLookRight"}},
                                         FaceCase{3, {"FaceLookTop"}}, FaceCase{4, {"FaceHappyA"}},
                                         FaceCase{5, {"FaceHappyB"}}, FaceCase{6, {"FaceScaredA"}},
                                         FaceCase{7, {"FaceScaredB"}}, FaceCase{8, {"FaceScaredC"}},
                                         FaceCase{9, {}}, FaceCase{-1, {}}));

// --- The scared sequence --------------------------------------------------------------------

TEST(Scared, AFallShowsTheThreeFacesAtZeroThreeQuartersAndOneAndAHalfSeconds) {
    HeroRig rig;
    rig.PlaceHero(0, 20);
    rig.player->isStartGame = true;
    rig.player->isFlying = true;
    rig.player->SetFallDown(rig.player->jumpCoin);
    EXPECT_EQ(rig.ShownFaces(), Faces{"FaceScaredA"});
    // rfind with position 0 can match only at the start, so this is a prefix test: whatever
    // follows "StartFall" in the clip's id is accepted.
    EXPECT_EQ(PlayingClip(rig).rfind("StartFall", 0), 0u) << PlayingClip(rig);

    // At sixty frames a second 45 frames are 0.75 s. Stopping at 44 and then running one more pins
    // the change to that exact frame, and the same pattern pins the third face to frame 90.
    rig.RunFrames(44);
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::scaredA);
    rig.RunFrame();
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::scaredB);
    EXPECT_EQ(PlayingClip(rig), "Falling0");
    rig.RunFrames(44);
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::scaredB);
    rig.RunFrame();
    EXPECT_EQ(rig.ShownFaces(), Faces{"FaceScaredC"});
    EXPECT_EQ(PlayingClip(rig), "Falling0") << "the last step is silent";
    rig.RunFor(2);
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::scaredC);
}

TEST(Scared, AJumpAtOneSecondCancelsTheSequenceAndItsSound) {
    HeroRig rig;
    rig.PlaceHero(0, 20);
    rig.player->isStartGame = true;
    rig.player->isFlying = true;
    rig.player->SetFallDown(rig.player->jumpCoin);
    // One second falls between the second face at 0.75 s and the third at 1.5 s, so exactly one
    // step of the sequence is still pending when the jump comes.
    rig.RunFrames(60);
    rig.player->Jump(rig.player->jumpDollar);
    EXPECT_FALSE(rig.player->IsCallPending("SetScared"));
    EXPECT_EQ(PlayingClip(rig), "");
    // Frame 95 lies past frame 90, where the third face was due. The face stays at scaredB because
    // the jump cancels the pending step but does not put back a normal face.
    rig.RunFrames(35); // past 1.5 s, before the dollar's own fall
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::scaredB);
}

struct SoundCase {
    const char* name;
    bool started;
    bool alive;
    bool sound;
};

class ScaredSound : public testing::TestWithParam<SoundCase> {};

// Sound needs both a started run and an active living body; the rows drop one condition at a time.
// The first check covers the clip at once, the second the one due after 45 frames.
TEST_P(ScaredSound, PlaysOnlyForTheLivingHeroInARun) {
    const SoundCase& c = GetParam();
    HeroRig rig;
    rig.player->isStartGame = c.started;
    rig.player->bodyLife->SetActive(c.alive);
    rig.player->SetScared();
    EXPECT_EQ(PlayingClip(rig).empty(), !c.sound);
    rig.RunFrames(45);
    EXPECT_EQ(PlayingClip(rig) == "Falling0", c.sound);
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::scaredB) << "the faces change either way";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaredSound,
                         testing::Values(SoundCase{"Running", true, true, true},
                                         SoundCase{"IdleHop", false, true, false},
                                         SoundCase{"Dead", true, false, false}),
                         [](const testing::TestParamInfo<SoundCase>& param) {
                             // The returned text becomes part of the test's name, so the names
                             // must be unique and free of spaces.
                             return param.param.name;
                         });

// --- Reset ----------------------------------------------------------------------------------

TEST(ResetPlayer, ClearsTheRunRestoresThePoseAndArmsTheIdleLoop) {
    HeroRig rig;
    PlayerManager& p = *rig.player;
    rig.PlaceHero(1.5f, 8);
    // A jump in progress leaves the limbs and the height in motion, so the reset has to stop
    // running animations as well as clear fields.
    p.TapFirstJump();
    rig.RunFrames(20);
    // The list holds pointers, so the loop writes to the player's own flags rather than to copies.
    for (bool* flag : {&p.isDeath, &p.isGameOver, &p.usingSpring, &p.usingParachute, &p.usingRocket,
                       &p.usingMagnet, &p.usingExtinguisher, &p.usingRock, &p.collidedAnything})
        *flag = true;
    p.numberParachute = 3;
    p.countTimeMagnet = 4;
    p.timeEatCoin = 7;
    for (engine::SceneObject* shown : {p.bodyDeath, p.parachute, p.colliderMagnet, p.handRocket})
        shown->SetActive(true);
    p.bodyLife->SetActive(false);
    p.handNormal->SetActive(false);
    p.SetFace(TypeFace::scaredB);
    // Taken in mid-jump. The later comparison proves that the reset stops the jump where it is and
    // neither drops the hero nor lets him rise further.
    const float y = rig.Y();

    p.ResetPlayer();
    for (bool flag :
         {p.isDeath, p.isGameOver, p.usingSpring, p.usingParachute, p.usingRocket, p.usingMagnet,
          p.usingExtinguisher, p.usingRock, p.collidedAnything, p.isFlying, p.isStartGame})
        EXPECT_FALSE(flag);
    EXPECT_EQ(p.numberParachute, 0);
    EXPECT_FLOAT_EQ(p.countTimeMagnet, 0);
    EXPECT_FLOAT_EQ(p.nextPoint, 0);
    EXPECT_EQ(p.timeEatCoin, 7) << "the streak is not the reset's";
    EXPECT_EQ(rig.ShownFaces(), Faces{"FaceNormal"});
    for (engine::SceneObject* hidden : {p.bodyDeath, p.parachute, p.colliderMagnet, p.handRocket})
        EXPECT_FALSE(hidden->IsActiveSelf()) << hidden->name();
    EXPECT_TRUE(p.bodyLife->IsActiveSelf());
    EXPECT_TRUE(p.handNormal->IsActiveSelf());

    // Twelve frames, 0.2 s, are enough for the limbs to return to rest. They also stay below the
    // 15 frames before the idle loop can act, so no hop or wave disturbs the pose being checked.
    rig.RunFrames(12);
    EXPECT_FLOAT_EQ(rig.Y(), y) << "the reset does not move the hero";
    EXPECT_FLOAT_EQ(rig.X(), 1.5f);
    for (engine::SceneObject* part : {p.body, p.bodyDeath, p.lHand, p.rHand, p.lFoot, p.rFoot})
        EXPECT_FLOAT_EQ(HeroRig::Angle(part), 0) << part->name();
    for (engine::SceneObject* part : {p.head, p.body}) {
        EXPECT_FLOAT_EQ(HeroRig::Scale(part).x, 1) << part->name();
        EXPECT_FLOAT_EQ(HeroRig::Scale(part).y, 1) << part->name();
    }
    EXPECT_FLOAT_EQ(HeroRig::Scale(p.hair).y, 1);
}

TEST(ResetPlayer, TheIdleLoopDecidesAHopOrAWaveAQuarterToHalfASecondLater) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        HeroRig rig(seed);
        rig.player->ResetPlayer();
        // Drops what the reset itself traced, so the next face event can only come from the idle
        // decision. Its delay of 0.25 to 0.5 s is 15 to 30 frames.
        rig.ClearEvents();
        const int frames = rig.FramesUntil([&] { return !rig.Events("face").empty(); }, 60);
        EXPECT_GE(frames, 15) << "seed " << seed;
        EXPECT_LE(frames, 30) << "seed " << seed;
    }
}

// --- Idle loop ------------------------------------------------------------------------------

// Runs the idle loop, standing in for the floor: a hero that comes back down to the ground
// after a hop, having touched nothing, is reset.
void RunIdle(HeroRig& rig, double seconds, float& highest, float& widest) {
    const auto frames = engine::HeadlessPlatform::FramesFor(seconds);
    for (long long i = 0; i < frames; ++i) {
        rig.RunFrame();
        highest = std::max(highest, rig.Y());
        widest = std::max(widest, std::fabs(rig.X()));
        if (rig.player->isFlying && rig.Y() == 0)
            rig.player->ResetPlayer();
    }
}

TEST(IdleLoop, NeverStartsARunAndEveryHopFromTheEdgeLeadsBackToTheMiddle) {
    HeroRig rig(7);
    rig.player->ResetPlayer();
    float highest = 0;
    float widest = 0;
    RunIdle(rig, 40, highest, widest);

    EXPECT_FALSE(rig.player->isStartGame);
    // Equal counts mean that all jumps in the forty seconds were idle hops, so none of them began
    // a run.
    EXPECT_EQ(rig.Events("jump").size(), rig.Events("idle-hop").size());
    EXPECT_GE(rig.Events("idle-hop").size(), 15u);
    EXPECT_GE(rig.Events("wave").size(), 2u);
    int fromTheEdge = 0;
    for (const auto& hop : rig.Events("idle-hop")) {
        const float x = hop["x"].get<float>();
        // Inside 0.75 either side of the middle a hop may go both ways, so only hops from beyond
        // that band have a direction to check.
        if (std::fabs(x) <= 0.75f)
            continue;
        ++fromTheEdge;
        EXPECT_EQ(hop["dir"], x > 0 ? "left" : "right") << "from x " << x;
    }
    EXPECT_GT(fromTheEdge, 0) << "the loop should have wandered off the middle";
    // Chance can add up to 0.75 to the base height. Sideways, a hop of at most 1.25 starting at
    // the band's edge ends no further out than 2.0, since a hop from beyond the band turns back.
    // The small extra allows for float rounding.
    EXPECT_LE(highest, RigJumps::idle.distance + 0.75f + 1e-5f);
    EXPECT_LE(widest, 0.75f + 1.25f + 1e-5f) << "one longest hop out of the middle band at most";
    for (const auto& fall : rig.Events("fall"))
        EXPECT_EQ(fall["canDie"], false) << "idle falls are always cut off at the ground";
}

struct EdgeCase {
    float x;
    TypeFace face;
    bool left;
};

class IdleEdge : public testing::TestWithParam<EdgeCase> {};

// The face looks toward the near edge while the hop goes the other way: from x = 1 the hero looks
// right and moves left. The steps are 0.5 to 1.25 long, so he ends between 0.5 and -0.25.
TEST_P(IdleEdge, TheHopAlwaysGoesBackTowardTheMiddle) {
    const EdgeCase& c = GetParam();
    int hops = 0;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        HeroRig rig(seed);
        rig.PlaceHero(c.x, 0);
        rig.player->RandomJumpIdle();
        // A wave has no direction to check, so this seed is skipped. The final count makes sure
        // that more than half of the 16 seeds did test a hop.
        if (!rig.Events("wave").empty())
            continue;
        ++hops;
        EXPECT_EQ(rig.player->myFaceNow, c.face);
        EXPECT_EQ(rig.player->isLookLeft, c.left);
        // The face is set at the decision, but the hop follows a little later, so the test first
        // waits for its event. The half second after it lets the sideways step finish.
        ASSERT_GE(rig.FramesUntil([&] { return !rig.Events("idle-hop").empty(); }, 20), 0);
        rig.RunFor(0.5);
        const float step = rig.X() - c.x;
        EXPECT_GE(std::fabs(step), 0.5f - 1e-5f);
        EXPECT_LE(std::fabs(step), 1.25f + 1e-5f);
        EXPECT_EQ(step < 0, c.left) << "seed " << seed;
    }
    EXPECT_GT(hops, 8);
}

INSTANTIATE_TEST_SUITE_P(Sides, IdleEdge,
                         testing::Values(EdgeCase{1.0f, TypeFace::lookRight, true},
                                         EdgeCase{-1.0f, TypeFace::lookLeft, false}));

TEST(IdleLoop, AHopRisesAndTakesProportionallyLongerThanTheBase) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        HeroRig rig(seed);
        rig.player->JumpIdle();
        const game::JumpInfo& hop = *rig.player->jumpIdleNow;
        EXPECT_GE(hop.distance, RigJumps::idle.distance);
        EXPECT_LE(hop.distance, RigJumps::idle.distance + 0.75f);
        // The ratio must stay that of the base jump. A hop with 1.1 times the base distance
        // therefore needs 1.1 times its speed value, and changing only one of the two would break
        // the rule.
        EXPECT_NEAR(hop.speed / hop.distance, RigJumps::idle.speed / RigJumps::idle.distance,
                    1e-5f);
        EXPECT_EQ(rig.Events("jump").back()["kind"], "idle");
    }
}

TEST(IdleLoop, AWaveRaisesBothArmsAndResetsThirtyFiveHundredthsLater) {
    HeroRig rig;
    // The choice is random, so the draw is repeated until a wave comes up, with a limit so that
    // the test cannot hang.
    for (int tries = 0; tries < 50 && rig.Events("wave").empty(); ++tries)
        rig.player->RandomJumpIdle();
    ASSERT_FALSE(rig.Events("wave").empty());
    rig.player->CancelCall("JumpIdle"); // left by the draws that chose a hop
    const TypeFace face = rig.player->myFaceNow;
    EXPECT_TRUE(face == TypeFace::happyA || face == TypeFace::happyB);

    // The arms take 12 frames to go up, and the delay of 0.35 s adds 21 frames. The reset
    // therefore falls on frame 33: the happy face is still there after 32 and gone one frame
    // later.
    rig.RunFrames(12);
    EXPECT_FLOAT_EQ(HeroRig::Angle(rig.player->lHand), 130);
    EXPECT_FLOAT_EQ(HeroRig::Angle(rig.player->rHand), -130);
    rig.RunFrames(20);
    EXPECT_EQ(rig.player->myFaceNow, face);
    rig.RunFrame();
    EXPECT_EQ(rig.player->myFaceNow, TypeFace::normal) << "ResetPlayer ran";
    rig.RunFrames(12);
    EXPECT_FLOAT_EQ(HeroRig::Angle(rig.player->lHand), 0);
    EXPECT_FLOAT_EQ(HeroRig::Angle(rig.player->rHand), 0);
    EXPECT_TRUE(rig.player->IsCallPending("RandomJumpIdle")) << "and the loop goes on";
}

TEST(IdleLoop, TheFirstTapDuringAHopStartsFromTheHopsHeightAndEndsTheLoop) {
    HeroRig rig;
    rig.player->ResetPlayer();
    // The wait allows five seconds because the loop may wave first. Five more frames then bring
    // the hero well off the ground, so that a start from zero could not pass for a start from the
    // hop's height.
    ASSERT_GE(rig.FramesUntil([&] { return !rig.Events("idle-hop").empty(); }, 300), 0);
    rig.RunFrames(5);
    const float height = rig.Y();
    ASSERT_GT(height, 0);
    rig.player->TapFirstJump();
    const auto start = rig.Events("jump").back();
    EXPECT_EQ(start["kind"], "jumpStart");
    EXPECT_FLOAT_EQ(start["from"].get<float>(), height);
    // These are the delayed calls that drive the idle loop. Any one left pending could make a hop
    // or reset the hero in the middle of the run.
    for (const char* call : {"JumpIdle", "ResetPlayer", "RandomJumpIdle"})
        EXPECT_FALSE(rig.player->IsCallPending(call)) << call;

    rig.ClearEvents();
    rig.RunFor(3);
    EXPECT_TRUE(rig.Events("idle-hop").empty());
    EXPECT_TRUE(rig.Events("wave").empty());
    ASSERT_EQ(rig.Events("fall").size(), 1u) << "only the start jump's fall: the hop's was killed";
    // The start jump's full distance counts from the height at the tap, so the peak is the sum of
    // both.
    EXPECT_FLOAT_EQ(rig.Events("fall")[0]["from"].get<float>(), height + RigJumps::start.distance);
}

// --- Outfits --------------------------------------------------------------------------------

TEST(Outfits, UpdateClothesSavesTheIndexAndDressesEveryPartAtOnce) {
    HeroRig rig;
    EXPECT_EQ(rig.shirt->sceneObject().GetComponent<engine::SpriteRenderer>()->sprite, "shirt0");
    // One call must save and flush once, however many parts are dressed. A part can carry both a
    // SpriteRenderer and an Image, and both have to receive the new sprite.
    rig.player->UpdateClothes(5);
    EXPECT_EQ(rig.scene.System<engine::Prefs>().GetInt(game::SaveKeys::IndexClothes, -1), 5);
    ASSERT_EQ(rig.Events("save").size(), 1u);
    ASSERT_EQ(rig.Events("flush").size(), 1u);
    EXPECT_EQ(rig.shirt->sceneObject().GetComponent<engine::SpriteRenderer>()->sprite, "shirt5");
    EXPECT_EQ(rig.shirt->sceneObject().GetComponent<engine::Image>()->sprite, "shirt5");
    EXPECT_EQ(rig.hat->sceneObject().GetComponent<engine::SpriteRenderer>()->sprite, "hat5");

    engine::SceneObject& boot = rig.scene.CreateObject("Boot");
    // The starting sprite differs from the saved outfit, so the change to boot5 can only come from
    // the part reading the saved index when it starts.
    boot.AddComponent<engine::SpriteRenderer>().sprite = "boot0";
    boot.AddComponent<game::ClotheManager>().listClothes = HeroRig::Outfits("boot");
    rig.RunFrame();
    EXPECT_EQ(boot.GetComponent<engine::SpriteRenderer>()->sprite, "boot5")
        << "a part made later shows the saved outfit from its first frame";
}

TEST(Outfits, AnIndexAPartHasNoSpriteForLeavesThatPartAsItIs) {
    HeroRig rig;
    rig.player->UpdateClothes(3);
    // With two sprites left, only the indices 0 and 1 are valid for the hat. Index 4 therefore
    // leaves it at hat3 while the shirt, judged by its own list, changes.
    rig.hat->listClothes.resize(2);
    rig.player->UpdateClothes(4);
    EXPECT_EQ(rig.shirt->sceneObject().GetComponent<engine::SpriteRenderer>()->sprite, "shirt4");
    EXPECT_EQ(rig.hat->sceneObject().GetComponent<engine::SpriteRenderer>()->sprite, "hat3");
    // A negative index is out of range for any list, so the shirt keeps its last valid sprite.
    rig.player->UpdateClothes(-1);
    EXPECT_EQ(rig.shirt->sceneObject().GetComponent<engine::SpriteRenderer>()->sprite, "shirt4");
}

} // namespace
