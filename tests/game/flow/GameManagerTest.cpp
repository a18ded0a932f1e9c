/*
 * Drives a GameManager inside a HubScene through starts, wins, losses, restarts, outfits and the
 * score screen, and checks the saved values, labels, box states and trace events that follow. A
 * typical test builds the scene on a store, runs one frame so that the level gets built, calls the
 * hub or clicks a control, and then steps time to just before and just after a delay. Random draws
 * follow the scene's seed, so tests accept a range, read the drawn value back from the hub, or try
 * many seeds until the whole range has shown up. Where a test reopens a store file, the first
 * scene is gone before the second is built.
 */
#include "../../engine/core/LogCatch.h"
#include "../fixtures/HubScene.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "game/flow/SaveKeys.h"
#include "game/scoring/EffectUpScore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace keys = game::SaveKeys;
using game::testing::HubScene;
using game::testing::MapSetup;
using game::testing::MemoryStore;
using game::testing::TempDir;
using ::testing::AnyOf;
using ::testing::HasSubstr;

// Gives the text form that the saved map is compared with: {1, 0, 2} becomes "1;0;2", with no
// separator at either end, and an empty list becomes an empty string.
std::string Joined(const std::vector<int>& pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        text += (i ? ";" : "") + std::to_string(pieces[i]);
    return text;
}

// Long enough for a box's "Hide" to have switched it off.
constexpr double kAfterHide = HubScene::kBoxClipSeconds + 0.05;

// --- Start ----------------------------------------------------------------------------------

TEST(HubStart, FirstStartOnAnEmptyStoreDrawsAndSavesANewMap) {
    ::testing::internal::CaptureStderr();
    // The scene is built inside the capture, so output from its construction fails the check just
    // as output from the first frame does.
    HubScene h(MemoryStore());
    EXPECT_EQ(game::GameManager::instance, h.hub);
    EXPECT_EQ(h.scene.time.targetFrameRate(), 60);
    EXPECT_EQ(h.textMyKeys->text, "5"); // shown when the hub wakes, before it first runs
    h.RunFrame();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(h.hub->levelNow, 0);
    EXPECT_EQ(h.hub->myKey, 5);
    EXPECT_EQ(h.hub->totalScore, 0);
    EXPECT_TRUE(h.butKeySaveMe->interactable());
    const std::vector<int> pieces = h.Pieces();
    EXPECT_GE(pieces.size(), 3u);
    EXPECT_LE(pieces.size(), 5u);
    EXPECT_EQ(h.Saved(keys::OldMap), Joined(pieces));
    // The new map must already be flushed after one frame, or a game closed right now would come
    // back with a different one.
    EXPECT_FALSE(h.prefs().store().HasUnflushedChanges());
    // Reading writes nothing.
    EXPECT_FALSE(h.HasSaved(keys::LevelNow));
    EXPECT_FALSE(h.HasSaved(keys::MyKey));
    EXPECT_FALSE(h.HasSaved(keys::TotalScore));

    for (engine::SceneObject* box :
         {h.boxLevelScore, h.boxBonusScore, h.boxGameWin, h.boxMessage, h.boxSaveMe,
          h.boxSpecialSuit, h.panelScore, h.panelBonus, h.panelCancel, h.panelItem})
        EXPECT_FALSE(h.Shown(box)) << box->name();
    EXPECT_TRUE(h.hub->audioMusic->isPlaying());
    // The track is drawn at random, so either of the two is right.
    EXPECT_THAT(h.hub->audioMusic->clip(), AnyOf(h.hub->listBGMusic[0], h.hub->listBGMusic[1]));
    // The first interval is drawn at the start; both ends, 3 and 6, are possible values.
    EXPECT_GE(h.hub->timeShowSpecialSuit, 3);
    EXPECT_LE(h.hub->timeShowSpecialSuit, 6);
}

struct SavedStart {
    int level;
    int keys;
    float balance;
    bool keyControl;
};

class HubStartSaved : public ::testing::TestWithParam<SavedStart> {};

// The label and the key control must be right as soon as the scene is built, so they are checked
// before the first frame; the hub's own fields are checked after it.
TEST_P(HubStartSaved, ReadsLevelKeysAndBalance) {
    const SavedStart& c = GetParam();
    HubScene h(MemoryStore(
        {{keys::LevelNow, c.level}, {keys::MyKey, c.keys}, {keys::TotalScore, c.balance}}));
    EXPECT_EQ(h.textMyKeys->text, std::to_string(c.keys));
    EXPECT_EQ(h.butKeySaveMe->interactable(), c.keyControl);
    h.RunFrame();
    EXPECT_EQ(h.hub->levelNow, c.level);
    EXPECT_EQ(h.hub->myKey, c.keys);
    EXPECT_EQ(h.hub->totalScore, c.balance);
}

// The key control needs at least one key, so it is off for 0 and also for -2, which the label
// still shows as it is. The balances are exact in a float, which lets the test compare them with
// plain equality.
INSTANTIATE_TEST_SUITE_P(Table, HubStartSaved,
                         ::testing::Values(SavedStart{3, 2, 12.5f, true},
                                           SavedStart{1, 0, 0, false},
                                           SavedStart{0, -2, 1e6f, false}));

struct MapForLevel {
    int level;
    std::string map;
};

class HubLevelMap : public ::testing::TestWithParam<MapForLevel> {};

// Only the choice of map is limited to the list, not the level number: level 7 is played on "Map2"
// while levelNow stays 7, and -3 is played on "Map0" while levelNow stays -3.
TEST_P(HubLevelMap, LevelsBeyondTheListReuseTheLastMap) {
    HubScene h(MemoryStore({{keys::LevelNow, GetParam().level}}));
    h.RunFrame();
    ASSERT_NE(h.CurrentMap(), nullptr);
    EXPECT_EQ(h.CurrentMap()->name(), GetParam().map);
    EXPECT_EQ(h.hub->levelNow, GetParam().level);
    EXPECT_GE(h.Pieces().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Table, HubLevelMap,
                         ::testing::Values(MapForLevel{1, "Map1"}, MapForLevel{2, "Map2"},
                                           MapForLevel{3, "Map2"}, MapForLevel{7, "Map2"},
                                           // Not written by the game: played on the first map.
                                           MapForLevel{-3, "Map0"}));

TEST(HubStart, TheLastMapAlsoDecidesTheScoreScreenBeyondTheList) {
    // Only the last of the two maps has showScore off, so at level 7 the short box can appear only
    // if the hub looks at the last map for the score screen too.
    MapSetup shortLast;
    shortLast.showScore = false;
    HubScene h(MemoryStore({{keys::LevelNow, 7}}), {MapSetup{}, shortLast});
    h.RunFrame();
    h.hub->ShowGameWin();
    // The level score follows a win after two seconds; 2.1 is just past that.
    h.RunFor(2.1);
    EXPECT_TRUE(h.Shown(h.boxLevelScore));
    EXPECT_FALSE(h.Shown(h.boxBonusScore)); // the short box of the last map, no score board
    EXPECT_EQ(h.StateOf(h.boxLevelScore), "Show");
}

class HubBadSavedMap : public ::testing::TestWithParam<std::string> {};

TEST_P(HubBadSavedMap, IsReportedAndReplacedByANewMap) {
    const std::string& bad = GetParam();
    HubScene h(MemoryStore({{keys::OldMap, bad}}));
    ::testing::internal::CaptureStderr();
    h.RunFrame();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("\"" + bad + "\""));
    // One newline means that the problem is reported in a single line and not once per bad entry.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    ASSERT_EQ(h.Events("log").size(), 1u);
    EXPECT_THAT(h.Events("log")[0]["line"].get<std::string>(), HasSubstr(bad));

    const std::vector<int> pieces = h.Pieces();
    EXPECT_GE(pieces.size(), 3u);
    EXPECT_LE(pieces.size(), 5u);
    EXPECT_EQ(h.Saved(keys::OldMap), Joined(pieces));
    ASSERT_EQ(h.Events("level").size(), 1u);
    // "rebuilt" tells a map restored from its saved indices from a newly drawn one. A bad list
    // must count as no list at all, so this is a new draw.
    EXPECT_FALSE(h.Events("level")[0]["rebuilt"].get<bool>());
}

// Something was wrong with the saved progress, so the line is a warning of the engine's log,
// the same text as the trace's.
TEST_P(HubBadSavedMap, IsAWarningOfTheLog) {
    const std::string& bad = GetParam();
    HubScene h(MemoryStore({{keys::OldMap, bad}}));
    // Catching starts after the scene is built, so the single line expected below comes from the
    // first frame.
    engine::testing_log::LogCatch caught;
    h.RunFrame();
    ASSERT_EQ(caught.lines.size(), 1u);
    EXPECT_EQ(caught.lines[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(caught.lines[0].second, "GameManager: saved map \"" + bad +
                                          "\" is not a list of piece indices; a new map is drawn");
    ASSERT_EQ(h.Events("log").size(), 1u);
    EXPECT_EQ(h.Events("log")[0]["line"], caught.lines[0].second);
}

// Each row breaks the list in its own way: an empty entry as in "1;;2", a letter or a space, a
// plus sign, a fraction, a hex prefix, a number too large for a 32-bit int, or a negative index. A
// bad entry after a good one, as in "1;-2", must still reject the whole list.
INSTANTIATE_TEST_SUITE_P(Table, HubBadSavedMap,
                         ::testing::Values(";", "1;;2", "1;", ";1", "a", "1;x", "1 ;2", " 1", "+1",
                                           "1.5", "0x1", "99999999999", "-1", "1;-2"));

// --- Win ------------------------------------------------------------------------------------

// A started hub at a level, with a run score, 2.1 s after the finish line.
void WinWith(HubScene& h, int score) {
    h.RunFrame();
    h.hub->scoreNow = score;
    h.hub->ShowGameWin();
    EXPECT_TRUE(h.Shown(h.boxGameWin));
    EXPECT_THAT(h.LabelText(h.boxGameWin, 0, 0), AnyOf("Woow!", "Great!", "Good!", "Cool!"));
    // Showing the level score removes the saved map, so the presence of that key tells whether the
    // screen has come up. At 1.9 s it must still be there, and 0.2 s later the two-second delay is
    // over.
    h.RunFor(1.9);
    EXPECT_TRUE(h.HasSaved(keys::OldMap)) << "the level score came early";
    h.RunFor(0.2);
}

TEST(HubWin, TheShortScoreBoxAddsTheRunScoreAndMovesOnAfterFourSeconds) {
    HubScene h; // level 0; map 1 has no score board
    WinWith(h, 40);
    // With the saved map gone, a restart from this screen has nothing to rebuild and draws a new
    // map.
    EXPECT_FALSE(h.HasSaved(keys::OldMap));
    EXPECT_EQ(h.prefs().GetFloat(keys::TotalScore, -1), 40.0f);
    EXPECT_FALSE(h.prefs().store().HasUnflushedChanges());
    EXPECT_TRUE(h.Shown(h.boxLevelScore));
    EXPECT_EQ(h.StateOf(h.boxLevelScore), "Show");
    // Labels show the balance in thousands, so 40 reads "$40,000".
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1), "$40,000");
    EXPECT_FALSE(h.Shown(h.boxBonusScore));
    EXPECT_FALSE(h.Shown(h.scoreTab));
    h.RunFor(kAfterHide);
    EXPECT_FALSE(h.Shown(h.boxGameWin));

    // The short box came up 2 s after the win and stays for 4 s, so the level changes at 6 s: not
    // yet at 5.8 s, but done by 6.1 s.
    h.RunFor(3.4); // 5.8 s after the win
    EXPECT_FALSE(h.HasSaved(keys::LevelNow));
    h.RunFor(0.3);
    EXPECT_EQ(h.SavedInt(keys::LevelNow), 1);
    EXPECT_EQ(h.hub->levelNow, 1);
    EXPECT_EQ(h.CurrentMap()->name(), "Map1");
    EXPECT_FALSE(h.Shown(h.boxLevelScore));
    EXPECT_TRUE(h.HasSaved(keys::OldMap)); // the next map was drawn and saved
    // The run score starts over with the new level; the 40 has already gone into the balance.
    EXPECT_EQ(h.hub->scoreNow, 0);
}

// With its count-up in place the money label starts at the old balance and counts to the new
// one half a second later; the building tab stops it on the final value.
TEST(HubWin, TheMoneyLabelCountsUpFromTheOldBalance) {
    HubScene h;
    engine::SceneObject& money = h.boxLevelScore->GetChild(0).GetChild(1);
    // Without this component the label takes the final amount at once, as the test above sees it.
    money.AddComponent<game::EffectUpScore>();
    // Set before WinWith runs the first frame, which must not read the balance from the store
    // again: 100 + 40 gives the 140 saved below.
    h.hub->totalScore = 100;
    WinWith(h, 40);
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1), "$100,000");
    EXPECT_EQ(h.prefs().GetFloat(keys::TotalScore, -1), 140.0f);
    // WinWith stops 2.1 s after the win and the count begins at 2.5 s, so this ends at 2.6 s, when
    // the label must lie between the two amounts.
    h.RunFor(0.5); // 0.1 s into the count
    const std::string midway = h.LabelText(h.boxLevelScore, 0, 1);
    EXPECT_NE(midway, "$100,000");
    EXPECT_NE(midway, "$140,000");
    h.hub->ButBuildTab();
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1), "$140,000");
}

TEST(HubWin, ATapOnTheShortScoreBoxMovesOnAtOnceAndCancelsTheTimer) {
    MapSetup shortScore;
    shortScore.showScore = false;
    // All three maps use the short box, so the level after the tap is also left by a timer.
    HubScene h(MemoryStore(), {shortScore, shortScore, shortScore});
    WinWith(h, 40);
    EXPECT_TRUE(h.ui.Click("TapNextLevel"));
    EXPECT_EQ(h.SavedInt(keys::LevelNow), 1);

    // A quick next level: its own score box must get its full 4 s, whatever the tap left.
    h.RunFrame();
    h.hub->ShowGameWin();
    h.RunFor(2.1);
    ASSERT_TRUE(h.Shown(h.boxLevelScore));
    // The first box's timer would be due about 3.9 s after the tap. This stretch reaches 5.8 s
    // after the second win, so a timer that outlived the tap would fire within it and move the
    // level to 2 too early.
    h.RunFor(3.7);
    EXPECT_EQ(h.SavedInt(keys::LevelNow), 1);
    h.RunFor(0.4);
    EXPECT_EQ(h.SavedInt(keys::LevelNow), 2);
    // One call came from the tap and one from the second box's own timer.
    EXPECT_EQ(h.CountOps("NextLevel"), 2);
}

TEST(HubWin, TheScoreBoardAddsABonusAndOnlyThePlayControlMovesOn) {
    HubScene h(MemoryStore({{keys::LevelNow, 1}})); // map 2 follows, with the score board
    WinWith(h, 1000);
    // The balance started at 0, so whatever exceeds the run score is the bonus. For 1000 points, 5
    // to 17 percent is 50 to 170.
    const float bonus = h.hub->totalScore - 1000;
    EXPECT_GE(bonus, 50);
    EXPECT_LE(bonus, 170);
    EXPECT_EQ(h.prefs().GetFloat(keys::TotalScore, -1), h.hub->totalScore);
    EXPECT_EQ(h.LabelText(h.boxBonusScore, 0, 1), game::GameManager::ShowScore(bonus, true));
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1),
              game::GameManager::ShowScore(h.hub->totalScore, true));
    EXPECT_TRUE(h.Shown(h.boxBonusScore));
    // The same box plays "Up" when the bonus box is shown with it, and "Show" when it stands
    // alone.
    EXPECT_EQ(h.StateOf(h.boxLevelScore), "Up");
    EXPECT_TRUE(h.Shown(h.scoreTab));
    EXPECT_FALSE(h.Shown(h.buildingTab));
    EXPECT_EQ(h.StateOf(h.scoreBoard), "NextLevel");

    EXPECT_TRUE(h.ui.Click("TapNextLevel")); // the control answers, the screen stays
    // Ten seconds is far more than the four that the short box waits, so this shows that no timer
    // runs while the score board is up.
    h.RunFor(10);
    EXPECT_EQ(h.SavedInt(keys::LevelNow), 1);
    EXPECT_EQ(h.CountOps("NextLevel"), 0);
    EXPECT_TRUE(h.Shown(h.boxLevelScore));

    EXPECT_TRUE(h.ui.Click("ButtonPlay"));
    EXPECT_EQ(h.SavedInt(keys::LevelNow), 2);
    EXPECT_FALSE(h.Shown(h.scoreTab));
    EXPECT_FALSE(h.Shown(h.buildingTab));
    EXPECT_FALSE(h.Shown(h.boxLevelScore));
    EXPECT_FALSE(h.Shown(h.boxBonusScore));
}

// For a run score of 50, 5 percent is 2.5 and becomes 2, while 7 percent is 3.5 and becomes 4.
// Rounding halves up would give 3 for the first, and cutting off would give 3 for the second.
TEST(HubWin, TheBonusIsFiveToSeventeenPercentRoundedHalfToEven) {
    // The same seed draws the same percentage: a run score of 1000 reveals it, and 50 shows how
    // the halves of the odd percentages are rounded.
    const std::map<int, int> bonusOf50 = {{5, 2},  {6, 3},  {7, 4},  {8, 4},  {9, 4},
                                          {10, 5}, {11, 6}, {12, 6}, {13, 6}, {14, 7},
                                          {15, 8}, {16, 8}, {17, 8}};
    std::set<int> seen;
    // The loop ends as soon as all 13 percentages have been seen; the 400 seeds are only an upper
    // limit.
    for (std::uint64_t seed = 1; seed <= 400 && seen.size() < bonusOf50.size(); ++seed) {
        // Each call needs a fresh scene with the same seed and the same steps, otherwise the two
        // scores would not meet the same draw.
        auto bonusFor = [seed](int score) {
            HubScene h(MemoryStore({{keys::LevelNow, 1}}), game::testing::DefaultMaps(), seed);
            WinWith(h, score);
            return static_cast<int>(h.hub->totalScore) - score;
        };
        // Ten points per percent leave nothing to round: a bonus of 170 means 17 percent.
        const int percent = bonusFor(1000) / 10;
        // This must stop the test, because at() below throws for a percentage that is not in the
        // table.
        ASSERT_TRUE(bonusOf50.contains(percent)) << percent;
        EXPECT_EQ(bonusFor(50), bonusOf50.at(percent)) << "at " << percent << " %";
        seen.insert(percent);
    }
    EXPECT_EQ(seen.size(), bonusOf50.size());
}

TEST(HubWin, ARunScoreOfZeroLeavesTheBalanceAndStillSavesIt) {
    HubScene h(MemoryStore({{keys::LevelNow, 1}, {keys::TotalScore, 250.0f}}));
    WinWith(h, 0);
    EXPECT_EQ(h.hub->totalScore, 250);
    // An amount of zero is written without a digit before the comma, for the bonus as well.
    EXPECT_EQ(h.LabelText(h.boxBonusScore, 0, 1), "$,000");
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1), "$250,000");
    const auto saves = h.Events("save");
    ASSERT_FALSE(saves.empty());
    // The balance stays at 250, but it is still the last key written.
    EXPECT_EQ(saves.back()["key"], keys::TotalScore);
}

TEST(HubWin, TwoWinsWithinTwoSecondsShowTheLevelScoreOnceAfterTheLast) {
    HubScene h;
    h.RunFrame();
    h.hub->scoreNow = 10;
    h.hub->ShowGameWin();
    h.RunFor(1.5);
    // The second win starts the two seconds again, from 1.5 s. The first delay would have ended at
    // 2 s, inside the next 1.9 s, so a count of 0 there shows that it was dropped; the screen is
    // due at 3.5 s.
    h.hub->ShowGameWin();
    h.RunFor(1.9);
    EXPECT_EQ(h.CountOps("ShowLevelScore"), 0);
    h.RunFor(0.2);
    EXPECT_EQ(h.CountOps("ShowLevelScore"), 1);
    h.RunFor(5);
    EXPECT_EQ(h.CountOps("ShowLevelScore"), 1);
    // The run score of 10 is added once, although the win was reported twice.
    EXPECT_EQ(h.prefs().GetFloat(keys::TotalScore, -1), 10.0f);
}

TEST(HubWin, ClosingTheGameOnTheLevelScoreReplaysTheLevelOnANewMap) {
    TempDir dir;
    {
        // The scene lives only in this block, so it is destroyed before the same file is opened
        // again.
        HubScene first(engine::Store::Open(dir.StoreFile()));
        WinWith(first, 30);
    }
    HubScene again(engine::Store::Open(dir.StoreFile()), game::testing::DefaultMaps(), 77);
    again.RunFrame();
    // The level number is saved only on moving on, so the closed game is still at level 0. The 30
    // points were saved when the level score came up and are not lost.
    EXPECT_EQ(again.hub->levelNow, 0);
    EXPECT_EQ(again.hub->totalScore, 30);
    ASSERT_EQ(again.Events("level").size(), 1u);
    EXPECT_FALSE(again.Events("level")[0]["rebuilt"].get<bool>());
    EXPECT_EQ(again.Saved(keys::OldMap), Joined(again.Pieces()));
}

// --- Loss and continue ----------------------------------------------------------------------

TEST(HubLoss, AKeyContinuesTheRunAndASecondTapWhileTheBoxClosesDoesNothing) {
    HubScene h;
    h.RunFrame();
    h.hub->ShowGameLose();
    EXPECT_TRUE(h.Shown(h.boxSaveMe));
    EXPECT_EQ(h.StateOf(h.boxSaveMe), "Show");

    EXPECT_TRUE(h.ui.Click("KeySaveMe"));
    // An empty store means five keys, and one continue costs one key.
    EXPECT_EQ(h.SavedInt(keys::MyKey), 4);
    EXPECT_FALSE(h.prefs().store().HasUnflushedChanges());
    EXPECT_EQ(h.textMyKeys->text, "4");
    EXPECT_EQ(h.StateOf(h.boxSaveMe), "Hide");

    h.RunFrame();
    ASSERT_TRUE(h.Shown(h.boxSaveMe)); // still closing, its controls still reachable
    // The results of these clicks are left unchecked on purpose: the controls can still be
    // reached, and what counts is that no second key is spent and no message opens.
    h.ui.Click("KeySaveMe");
    h.ui.Click("CloseSaveMe");
    EXPECT_EQ(h.SavedInt(keys::MyKey), 4);
    EXPECT_FALSE(h.Shown(h.boxMessage));

    h.RunFor(kAfterHide);
    EXPECT_FALSE(h.Shown(h.boxSaveMe));
    h.RunFor(3);
    // The only ResetGame is the one that built the level. Continuing must not start a restart
    // timer either, and three seconds is longer than the two that giving up takes.
    EXPECT_EQ(h.CountOps("ResetGame"), 1);
}

TEST(HubLoss, TheLastKeyDisablesTheKeyControlUntilKeysComeBack) {
    HubScene h(MemoryStore({{keys::MyKey, 1}}));
    h.RunFrame();
    h.hub->ShowGameLose();
    EXPECT_TRUE(h.ui.Click("KeySaveMe"));
    EXPECT_EQ(h.SavedInt(keys::MyKey), 0);
    EXPECT_EQ(h.textMyKeys->text, "0");
    EXPECT_FALSE(h.butKeySaveMe->interactable());
    h.RunFor(kAfterHide);

    h.hub->ShowGameLose();
    EXPECT_FALSE(h.butKeySaveMe->interactable());
    EXPECT_FALSE(h.ui.Click("KeySaveMe"));
    h.hub->KeySaveMe(); // as a script would: no key, no continue
    // If the call had been accepted, the box would have finished closing by now.
    h.RunFor(kAfterHide);
    EXPECT_EQ(h.SavedInt(keys::MyKey), 0);
    EXPECT_TRUE(h.Shown(h.boxSaveMe));

    // The argument is the new total and not a difference. The control comes back while the box is
    // still open, and the next continue leaves 3 - 1 = 2 keys.
    h.hub->UpdateMyKeys(3);
    EXPECT_TRUE(h.butKeySaveMe->interactable());
    EXPECT_TRUE(h.ui.Click("KeySaveMe"));
    EXPECT_EQ(h.SavedInt(keys::MyKey), 2);
}

class HubGiveUp : public ::testing::TestWithParam<bool> {};

TEST_P(HubGiveUp, RebuildsTheSameMapByTimerOrTap) {
    const bool byTap = GetParam();
    HubScene h;
    h.RunFrame();
    // Kept from before the loss, to compare with the level after the restart.
    const std::vector<int> pieces = h.Pieces();
    const std::string saved = h.Saved(keys::OldMap);

    h.hub->ShowGameLose();
    EXPECT_TRUE(h.ui.Click("CloseSaveMe"));
    EXPECT_TRUE(h.Shown(h.boxMessage));
    EXPECT_EQ(h.LabelText(h.boxMessage, 0, 0), "Lets try that again!");
    EXPECT_EQ(h.StateOf(h.boxSaveMe), "Hide");

    if (byTap) {
        h.RunFrame();
        EXPECT_TRUE(h.ui.Click("TapCloseMessage"));
        // The first ResetGame built the level at the start, so the second one is the restart.
        EXPECT_EQ(h.CountOps("ResetGame"), 2);
    } else {
        // The message closes by itself after two seconds; 1.9 s and 2.1 s lie on either side of
        // that.
        h.RunFor(1.9);
        EXPECT_EQ(h.CountOps("ResetGame"), 1);
        h.RunFor(0.2);
        EXPECT_EQ(h.CountOps("ResetGame"), 2);
    }
    // In the tap case the message's own timer would be due within this time, so a count still at 2
    // shows that the tap cancelled it.
    h.RunFor(3);
    EXPECT_EQ(h.CountOps("ResetGame"), 2);
    EXPECT_EQ(h.Pieces(), pieces);
    EXPECT_EQ(h.Saved(keys::OldMap), saved);
    EXPECT_EQ(h.Events("level").size(), 2u);
    EXPECT_TRUE(h.Events("level").back()["rebuilt"].get<bool>());
    EXPECT_FALSE(h.HasSaved(keys::LevelNow));
    EXPECT_FALSE(h.Shown(h.boxMessage));
    EXPECT_FALSE(h.Shown(h.boxSaveMe));
}

INSTANTIATE_TEST_SUITE_P(TimerOrTap, HubGiveUp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Replaces the default number in the test's name, so that a failure
                             // says which way was tried.
                             return param.param ? "Tap" : "Timer";
                         });

TEST(HubLoss, WithoutAVideoTheContinueBoxKeepsAnsweringItsControls) {
    HubScene h;
    h.RunFrame();
    h.hub->ShowGameLose();
    // No video starts here, so showingAd must stay false; if it stayed set, the box would ignore
    // the key control below.
    EXPECT_TRUE(h.ui.Click("SetSaveMe"));
    EXPECT_FALSE(h.hub->showingAd);
    h.RunFor(1);
    EXPECT_TRUE(h.Shown(h.boxSaveMe));
    EXPECT_TRUE(h.ui.Click("KeySaveMe"));
    EXPECT_EQ(h.SavedInt(keys::MyKey), 4);
}

TEST(HubLoss, AVideoRewardContinuesOnceAndTheBoxIgnoresLateTaps) {
    HubScene h;
    h.RunFrame();
    h.hub->ShowGameLose();
    h.hub->showingAd = true; // a video is playing
    h.ui.Click("KeySaveMe");
    h.ui.Click("CloseSaveMe");
    // The store began empty, so a missing key count proves that nothing was spent, without relying
    // on the default of five.
    EXPECT_FALSE(h.HasSaved(keys::MyKey));
    EXPECT_FALSE(h.Shown(h.boxMessage));

    h.hub->RewardSaveMe();
    EXPECT_FALSE(h.hub->showingAd);
    EXPECT_EQ(h.StateOf(h.boxSaveMe), "Hide");
    // showingAd is already false again, so now it is the closing box itself that has to ignore
    // both controls.
    h.ui.Click("CloseSaveMe");
    h.ui.Click("KeySaveMe");
    EXPECT_FALSE(h.Shown(h.boxMessage));
    EXPECT_FALSE(h.HasSaved(keys::MyKey));
    h.RunFor(kAfterHide);
    EXPECT_FALSE(h.Shown(h.boxSaveMe));
}

// --- Restart --------------------------------------------------------------------------------

TEST(HubRestart, ANewSceneOnTheSameStoreRebuildsTheLevelItWasOn) {
    TempDir dir;
    std::vector<int> pieces;
    {
        // The two scenes use different seeds, 3 here and 99 below, so equal pieces can only come
        // from the saved map and not from a repeated draw.
        HubScene first(engine::Store::Open(dir.StoreFile()), game::testing::DefaultMaps(), 3);
        first.RunFrame();
        pieces = first.Pieces();
        first.hub->ShowGameLose();
        // Spending a key also gives the second scene a key count to read back: 5 - 1 = 4.
        first.hub->KeySaveMe();
        first.RunFor(1);
    }
    HubScene again(engine::Store::Open(dir.StoreFile()), game::testing::DefaultMaps(), 99);
    EXPECT_EQ(again.textMyKeys->text, "4");
    again.RunFrame();
    EXPECT_EQ(again.hub->myKey, 4);
    EXPECT_EQ(again.Pieces(), pieces);
    ASSERT_EQ(again.Events("level").size(), 1u);
    // The saved map survives a loss and a continue; only the level score removes it.
    EXPECT_TRUE(again.Events("level")[0]["rebuilt"].get<bool>());
}

// --- Intro message --------------------------------------------------------------------------

TEST(HubMessage, AMapMessageWaitsForATapAndDoesNotRestartTheLevel) {
    MapSetup withMessage;
    withMessage.mapMessage = "Hop to the top";
    HubScene h(MemoryStore(), {withMessage});
    h.RunFrame();
    const std::vector<int> pieces = h.Pieces();
    EXPECT_TRUE(h.Shown(h.boxMessage));
    EXPECT_EQ(h.StateOf(h.boxMessage), "Show");
    EXPECT_EQ(h.LabelText(h.boxMessage, 0, 0), "Hop to the top");
    // After giving up, the message box closes in two seconds. An intro message has no such timer,
    // so it must still be there after ten.
    h.RunFor(10);
    EXPECT_TRUE(h.Shown(h.boxMessage));

    EXPECT_TRUE(h.ui.Click("TapCloseMessage"));
    EXPECT_EQ(h.StateOf(h.boxMessage), "Hide");
    h.RunFrame();
    h.ui.Click("TapCloseMessage"); // the box is closing: ignored
    h.RunFor(kAfterHide);
    EXPECT_FALSE(h.Shown(h.boxMessage));
    // The same tap restarts the level after giving up. Here it must only close the box, so the
    // count stays at the one ResetGame from the start.
    EXPECT_EQ(h.CountOps("ResetGame"), 1);
    EXPECT_EQ(h.Pieces(), pieces);
}

// --- Special suit and outfits ---------------------------------------------------------------

struct SuitCase {
    int clothes;
    bool offered;
};

class HubSpecialSuit : public ::testing::TestWithParam<SuitCase> {};

TEST_P(HubSpecialSuit, IsOfferedWhenTheCounterIsReachedOnlyInTheLastRegularOutfit) {
    HubScene h(MemoryStore({{keys::IndexClothes, GetParam().clothes}}));
    h.RunFrame();
    // The interval depends on the seed, so it is read from the hub and not assumed.
    const int interval = h.hub->timeShowSpecialSuit;
    // With an interval of 4, level changes 1 to 3 only raise the counter; the fourth reaches the
    // interval, sets the counter to 0 and draws a new one.
    for (int i = 1; i < interval; ++i) {
        h.hub->NextLevel();
        h.RunFrame();
        EXPECT_FALSE(h.Shown(h.boxSpecialSuit)) << "level change " << i;
        EXPECT_EQ(h.hub->countTimeShowSuit, i);
    }
    h.hub->NextLevel();
    h.RunFrame();
    EXPECT_EQ(h.Shown(h.boxSpecialSuit), GetParam().offered);
    // The counter starts over even when the suit is not offered, so an outfit that misses its turn
    // waits for a whole new interval.
    EXPECT_EQ(h.hub->countTimeShowSuit, 0);
    EXPECT_GE(h.hub->timeShowSpecialSuit, 3);
    EXPECT_LE(h.hub->timeShowSpecialSuit, 6);
    EXPECT_EQ(h.SavedInt(keys::LevelNow), interval);

    if (GetParam().offered) {
        EXPECT_EQ(h.StateOf(h.boxSpecialSuit), "Show");
        EXPECT_TRUE(h.ui.Click("CloseSpecialClothes"));
        h.RunFor(kAfterHide);
        EXPECT_FALSE(h.Shown(h.boxSpecialSuit));
    }
}

// Outfit 4 is the only one in the table that brings the offer; its neighbours 3 and 5 show that
// neither a lower nor a higher index will do.
INSTANTIATE_TEST_SUITE_P(Table, HubSpecialSuit,
                         ::testing::Values(SuitCase{4, true}, SuitCase{3, false},
                                           SuitCase{5, false}, SuitCase{0, false}));

TEST(HubSpecialSuit, TheIntervalIsThreeToSixLevelChanges) {
    std::set<int> intervals;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        HubScene h(MemoryStore(), game::testing::DefaultMaps(), seed);
        h.RunFrame();
        intervals.insert(h.hub->timeShowSpecialSuit);
    }
    // Comparing whole sets checks two things at once: each of the four intervals turns up, and
    // nothing outside them does.
    EXPECT_EQ(intervals, (std::set<int>{3, 4, 5, 6}));
}

struct ClothesCase {
    int saved;
    int worn;
};

class HubUpdateClothes : public ::testing::TestWithParam<ClothesCase> {};

TEST_P(HubUpdateClothes, GivesTheNextRegularOutfitAndNeverTakesTheSuitOff) {
    HubScene h(MemoryStore({{keys::IndexClothes, GetParam().saved}}));
    h.RunFrame();
    EXPECT_EQ(h.hub->UpdateClothes(), GetParam().worn);
    // The hero and the score board save the outfit; the hub itself leaves it as it was.
    EXPECT_EQ(h.SavedInt(keys::IndexClothes), GetParam().saved);
}

// The result is the saved index plus one, kept between 1 and 4: 3 gives 4, 4 stays at 4, 5 gives
// 4, and -2 gives 1 instead of -1.
INSTANTIATE_TEST_SUITE_P(Table, HubUpdateClothes,
                         ::testing::Values(ClothesCase{0, 1}, ClothesCase{3, 4}, ClothesCase{4, 4},
                                           ClothesCase{5, 4}, ClothesCase{-2, 1}));

// --- Score screen ---------------------------------------------------------------------------

TEST(HubScoreScreen, TabsSwitchTheMusicVolumeAndTheGuideIsSaved) {
    // Level 1 leads to the map with the score board, and the tabs belong to that screen.
    HubScene h(MemoryStore({{keys::LevelNow, 1}}));
    WinWith(h, 100);
    EXPECT_TRUE(h.ui.Click("ButBuildTab"));
    EXPECT_TRUE(h.Shown(h.buildingTab));
    EXPECT_FALSE(h.Shown(h.scoreTab));
    EXPECT_EQ(h.hub->backgroundMusic->volume(), 0.5f);

    // Only the field changes here, not the label, so the score tab has to write the label again
    // when it opens: 5000 reads "$5,000,000".
    h.hub->totalScore = 5000; // spent or won on the building screen
    EXPECT_TRUE(h.ui.Click("ButScoreTab"));
    EXPECT_TRUE(h.Shown(h.scoreTab));
    EXPECT_FALSE(h.Shown(h.buildingTab));
    EXPECT_EQ(h.hub->backgroundMusic->volume(), 1.0f);
    EXPECT_EQ(h.LabelText(h.boxLevelScore, 0, 1), "$5,000,000");

    EXPECT_TRUE(h.ui.Click("SaveGuideBuild"));
    EXPECT_EQ(h.SavedInt(keys::ShowGuide), 1);
    EXPECT_FALSE(h.prefs().store().HasUnflushedChanges());
}

// --- Operations and trace -------------------------------------------------------------------

TEST(HubOperations, ControlsScriptsAndDelayedCallsFindEveryOperationByName) {
    HubScene h;
    for (const char* name :
         {"ResetGame",           "RandomEnviroment", "NextLevel",       "ShowGameWin",
          "ShowLevelScore",      "ShowGameLose",     "ShowPlayAgain",   "RewardSaveMe",
          "UpdateMyKeys",        "ShowSlotMachine",  "TapCloseMessage", "TapNextLevel",
          "ButtonPlay",          "ButScoreTab",      "ButBuildTab",     "SaveGuideBuild",
          "SetSaveMe",           "KeySaveMe",        "CloseSaveMe",     "UpdateSpecialClothes",
          "CloseSpecialClothes", "TestClothes",      "TestEnviroment",  "TestSlotMachine"})
        EXPECT_NE(h.scene.operations().Find(*h.hub, name), nullptr) << name;

    h.RunFrame();
    const std::vector<int> pieces = h.Pieces();
    // The 1 arrives as a set isReset, which rebuilds the current map from its pieces instead of
    // drawing a new one.
    EXPECT_TRUE(h.scene.operations().Call(*h.hub, "ResetGame", 1));
    h.RunFrame();
    EXPECT_EQ(h.Pieces(), pieces);
    EXPECT_TRUE(h.Events("level").back()["rebuilt"].get<bool>());

    EXPECT_TRUE(h.scene.operations().Call(*h.hub, "UpdateMyKeys", 2));
    EXPECT_EQ(h.SavedInt(keys::MyKey), 2);
}

TEST(HubTrace, OperationsAndTheLevelTheyBuiltAreReported) {
    HubScene h;
    h.RunFrame();
    const auto ops = h.Events("op");
    ASSERT_GE(ops.size(), 2u);
    // Whole objects are compared, so a missing or additional argument in the event fails as well
    // as a wrong value.
    EXPECT_EQ(ops[0], (nlohmann::json{{"name", "ResetGame"}, {"isReset", false}}));
    EXPECT_EQ(ops[1], (nlohmann::json{{"name", "RandomEnviroment"}}));
    ASSERT_EQ(h.Events("level").size(), 1u);
    const nlohmann::json level = h.Events("level")[0];
    EXPECT_EQ(level["map"], 0);
    EXPECT_EQ(level["theme"], h.hub->traceTheme);
    EXPECT_GE(h.hub->traceTheme, 0);
    EXPECT_LE(h.hub->traceTheme, 2);

    h.hub->UpdateMyKeys(3);
    EXPECT_EQ(h.Events("op").back(), (nlohmann::json{{"name", "UpdateMyKeys"}, {"keyNow", 3}}));
    h.hub->TapNextLevel(); // ignored, yet reported as called
    EXPECT_EQ(h.CountOps("TapNextLevel"), 1);
}

TEST(HubTrace, EveryThemeIsDrawn) {
    std::set<int> themes;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        HubScene h(MemoryStore(), game::testing::DefaultMaps(), seed);
        h.RunFrame();
        themes.insert(h.hub->traceTheme);
    }
    // All three themes must turn up within the 30 seeds, and no other value may.
    EXPECT_EQ(themes, (std::set<int>{0, 1, 2}));
}

} // namespace
