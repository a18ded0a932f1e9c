/*
 * Drives the hub's scoring calls in a test scene and checks the score, multiplier, labels, panels
 * and trace events they leave behind. The fixture adds a marker template and a slot label to the
 * shared hub scene, then runs one frame so the hub has started before a test touches it. Tests set
 * the level and multiplier directly, or climb through UpdateBonus, and then call UpdateScore or
 * ShowCancelBonus. Timed effects are checked by running the scene to just before and just after
 * their deadline.
 */
#include "../fixtures/HubScene.h"

#include "engine/ui/Text.h"
#include "game/flow/SaveKeys.h"
#include "game/scoring/EffectUpScore.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game::testing::HubScene;

// The hub with the pieces the scoring module adds: a marker template and the slot label.
struct ScoringHub : HubScene {
    // The template and label pointers are set before the frame runs, so the hub finds them when it
    // starts. The Text goes in as child 0 of the marker, which is where the marker test later
    // reads "x5".
    ScoringHub() {
        engine::SceneObject& marker = scene.CreateTemplate("EffectBonus");
        engine::SceneObject& text = scene.CreateTemplate("Text");
        text.SetParent(&marker, false);
        text.AddComponent<engine::Text>();
        hub->effectBonus = &marker;
        hub->textSlotScore = &scene.CreateObject("SlotScore", uiRoot).AddComponent<engine::Text>();
        RunFrame(); // the hub starts and builds level 0
    }
    // The labels are found by child position: 1 in the score panel, 2 in the bonus panel. Those
    // children must carry a Text, so reordering the panels in the fixture means changing these
    // indices too.
    std::string ScoreLabel() const {
        return hub->panelScore->GetChild(1).GetComponent<engine::Text>()->text;
    }
    std::string BonusLabel() const {
        return hub->panelBonus->GetChild(2).GetComponent<engine::Text>()->text;
    }
    // Counts live markers among the scene's root objects by name. The template of the same name is
    // not counted, since the x1 test reads zero while it exists.
    std::size_t Markers() const {
        std::size_t n = 0;
        for (const auto& root : scene.roots())
            n += root->name() == "EffectBonus";
        return n;
    }
};

struct PointsCase {
    int level, bonus, points;
};

class PointsPerPickup : public testing::TestWithParam<PointsCase> {};

// The level is changed after the hub has built level 0, so only the points calculation sees the
// new value. The score starts at zero, which makes scoreNow after one pickup equal to that
// pickup's points.
TEST_P(PointsPerPickup, GrowWithTheLevelAndTheMultiplier) {
    ScoringHub h;
    h.hub->levelNow = GetParam().level;
    h.hub->bonusNow = GetParam().bonus;
    h.hub->UpdateScore({0, 0, 0});
    EXPECT_EQ(h.hub->scoreNow, GetParam().points);
}

// The rows fit multiplier x (1 + 0.2 x level), rounded to a whole number. Level 1 at x5 gives 6,
// level 2 at x1 gives 1.4 and so 1, level 3 at x1 gives 1.6 and so 2.
INSTANTIATE_TEST_SUITE_P(Table, PointsPerPickup,
                         testing::Values(PointsCase{0, 1, 1}, PointsCase{0, 100, 100},
                                         PointsCase{1, 5, 6}, PointsCase{1, 100, 120},
                                         PointsCase{2, 1, 1}, PointsCase{2, 10, 14},
                                         PointsCase{3, 1, 2}, PointsCase{3, 50, 80},
                                         PointsCase{5, 20, 40}, PointsCase{10, 1, 3},
                                         PointsCase{10, 100, 300},
                                         // 1.5 and 2.5 round to even
                                         PointsCase{-5, 1, 0}, PointsCase{7, 1, 2}));

// By the table's rule one pickup here is worth about 2147483652, already past the largest int. The
// score must stay at the limit over repeated pickups instead of wrapping to a negative number.
TEST(HubScoring, TheScoreOfALevelFarBeyondAnyPlayedStopsAtTheEndOfTheRange) {
    ScoringHub h;
    h.hub->levelNow = std::numeric_limits<int>::max();
    h.hub->bonusNow = 5;
    for (int i = 0; i < 3; ++i)
        h.hub->UpdateScore({0, 0, 0});
    EXPECT_EQ(h.hub->scoreNow, std::numeric_limits<int>::max());
}

TEST(HubScoring, TheFirstCoinShowsThePanelAndEveryCoinPlaysIt) {
    ScoringHub h;
    EXPECT_FALSE(h.panelScore->IsActiveSelf());
    h.hub->UpdateScore({0, 0, 0});
    EXPECT_TRUE(h.panelScore->IsActiveSelf());
    // The label shows the score times one thousand with a comma, so one point reads "1,000".
    EXPECT_EQ(h.ScoreLabel(), "1,000");
    h.hub->UpdateScore({0, 0, 0});
    EXPECT_EQ(h.ScoreLabel(), "2,000");
    EXPECT_EQ(h.Markers(), 0u) << "no marker at x1";
}

struct TierCase {
    std::vector<int> streaks;
    int bonus;
};

class MultiplierTiers : public testing::TestWithParam<TierCase> {};

// Feeds the streaks in order to one hub, so a row can test a climb or a drop. The panel must be
// visible exactly when the multiplier is above one.
TEST_P(MultiplierTiers, ClimbFromTheStreak) {
    ScoringHub h;
    for (int streak : GetParam().streaks)
        h.hub->UpdateBonus(streak);
    EXPECT_EQ(h.hub->bonusNow, GetParam().bonus);
    EXPECT_EQ(h.panelBonus->IsActiveSelf(), GetParam().bonus > 1);
    if (GetParam().bonus > 1) {
        EXPECT_EQ(h.BonusLabel(), "x" + std::to_string(GetParam().bonus));
    }
}

// A streak takes the highest tier it reaches: 9 stays at x5, 19 gives x10 and the following 25
// lifts it to x20. Past the last tier the multiplier stays at 100, as 150 shows.
INSTANTIATE_TEST_SUITE_P(Table, MultiplierTiers,
                         testing::Values(TierCase{{4}, 1}, TierCase{{5}, 5}, TierCase{{9}, 5},
                                         TierCase{{10}, 10}, TierCase{{19, 25}, 20},
                                         TierCase{{50}, 50}, TierCase{{150}, 100},
                                         TierCase{{20, 4}, 20})); // never lowered here

TEST(HubScoring, TheMarkerAppearsFromFiveTimesAndGoesAfterASecond) {
    ScoringHub h;
    h.hub->UpdateBonus(5);
    h.hub->UpdateScore({1, 7, 0});
    ASSERT_EQ(h.Markers(), 1u);
    engine::SceneObject* marker = h.scene.Find("EffectBonus");
    EXPECT_EQ(marker->transform().position().y, 7);
    EXPECT_EQ(marker->GetChild(0).GetComponent<engine::Text>()->text, "x5");
    // The marker lives one second: still there at 0.95 s, gone at 1.05 s.
    h.RunFor(0.95);
    EXPECT_EQ(h.Markers(), 1u);
    h.RunFor(0.1);
    EXPECT_EQ(h.Markers(), 0u);
}

TEST(HubScoring, CancelBonusDoesNothingAtOneAndShowsTheNoticeForThreeSeconds) {
    ScoringHub h;
    h.hub->ShowCancelBonus();
    EXPECT_FALSE(h.panelCancel->IsActiveSelf());

    h.hub->UpdateBonus(10);
    h.hub->ShowCancelBonus();
    EXPECT_EQ(h.hub->bonusNow, 1);
    EXPECT_FALSE(h.panelBonus->IsActiveSelf());
    EXPECT_TRUE(h.panelCancel->IsActiveSelf());
    // The two runs add up to 2.9 s and then 3.1 s, on either side of the three-second limit.
    h.RunFor(2.9);
    EXPECT_TRUE(h.panelCancel->IsActiveSelf());
    h.RunFor(0.2);
    EXPECT_FALSE(h.panelCancel->IsActiveSelf());

    h.hub->UpdateBonus(10);
    h.hub->ShowCancelBonus();
    h.RunFor(1);
    h.hub->UpdateBonus(5); // a new tier brings the panel back and the notice goes at once
    EXPECT_FALSE(h.panelCancel->IsActiveSelf());
    // The pending hide has to go along with the notice, or it could fire later and cut a newer
    // notice short.
    EXPECT_FALSE(h.hub->IsCallPending("HideCancelBonus"));
}

// The run's notices belong to the run: the level score screen hides the one that is up, and
// a multiplier lost while that screen is open shows none.
TEST(HubScoring, TheBonusLostNoticeNeverShowsOverTheLevelScore) {
    ScoringHub h;
    h.hub->UpdateBonus(10);
    h.hub->ShowCancelBonus();
    ASSERT_TRUE(h.panelCancel->IsActiveSelf());
    h.hub->ShowLevelScore();
    EXPECT_TRUE(h.boxLevelScore->IsActiveSelf());
    EXPECT_FALSE(h.panelCancel->IsActiveSelf());
    EXPECT_FALSE(h.hub->IsCallPending("HideCancelBonus"));

    h.hub->UpdateBonus(10);
    h.hub->ShowCancelBonus();
    EXPECT_EQ(h.hub->bonusNow, 1) << "the multiplier is lost all the same";
    EXPECT_FALSE(h.panelBonus->IsActiveSelf());
    EXPECT_FALSE(h.panelCancel->IsActiveSelf());
}

// Only what changed is told: a streak below the first tier, a repeated tier and a cancel at x1
// leave no line.
TEST(HubScoring, TheTraceTellsEachNewScoreAndEachChangeOfMultiplier) {
    // At level 1 the first pickup is worth 1.2, rounded to 1. At x5 the second is worth 6, which
    // brings the score to 7. The streak of 9 stays in the x5 tier, so it adds no second line.
    ScoringHub h;
    h.hub->levelNow = 1;
    h.hub->UpdateBonus(4);
    h.hub->UpdateScore({0, 0, 0});
    h.hub->UpdateBonus(5);
    h.hub->UpdateBonus(9);
    h.hub->UpdateScore({0, 0, 0});
    h.hub->ShowCancelBonus();
    h.hub->ShowCancelBonus();
    const auto scores = h.Events("score");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0], (nlohmann::json{{"scoreNow", 1}, {"add", 1}, {"bonusNow", 1}}));
    EXPECT_EQ(scores[1], (nlohmann::json{{"scoreNow", 7}, {"add", 6}, {"bonusNow", 5}}));
    const auto bonuses = h.Events("bonus");
    ASSERT_EQ(bonuses.size(), 2u);
    EXPECT_EQ(bonuses[0], (nlohmann::json{{"bonusNow", 5}, {"timeEatCoin", 5}}));
    EXPECT_EQ(bonuses[1], (nlohmann::json{{"bonusNow", 1}, {"lost", true}}));
}

// The panel's visibility follows its icons: hiding one leaves it up while another is shown, and
// hiding the last closes it.
TEST(HubScoring, ThePowerUpPanelStaysWhileAnIconRemains) {
    ScoringHub h;
    h.hub->ShowItem(0);
    h.hub->ShowItem(1);
    h.hub->HideItem(1);
    EXPECT_TRUE(h.panelItem->IsActiveSelf());
    EXPECT_FALSE(h.panelItem->GetChild(1).IsActiveSelf());
    h.hub->HideItem(0);
    EXPECT_FALSE(h.panelItem->IsActiveSelf());
}

TEST(HubScoring, ASlotPayoutSavesAndCountsBothLabels) {
    ScoringHub h;
    auto* slot = &h.hub->textSlotScore->sceneObject().AddComponent<game::EffectUpScore>();
    h.boxLevelScore->GetChild(0).GetChild(1).AddComponent<game::EffectUpScore>();
    h.boxLevelScore->SetActive(true); // the slot machine pays out over the level score box
    h.RunFrame();                     // both count-ups take their labels' rest values
    h.hub->scoreNow = 40;
    h.hub->totalScore = 100;
    // A factor of 3 turns the run's 40 into 120, and the total grows by the difference of 80, from
    // 100 to 180. The new total is saved at once, while both labels still show their starting
    // amounts and count up over the next second.
    h.hub->BonusSlotScore(3);
    EXPECT_EQ(h.prefs().GetFloat(game::SaveKeys::TotalScore, -1), 180.0f);
    EXPECT_EQ(h.hub->textSlotScore->text, "$40,000");
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1), "$100,000");
    h.RunFor(1.0);
    EXPECT_FALSE(slot->mesEffect);
    EXPECT_EQ(h.hub->textSlotScore->text, "$120,000");
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1), "$180,000");
}

} // namespace
