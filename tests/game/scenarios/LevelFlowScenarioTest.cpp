// The level flow played on the headless runner, from scripts, on a small content pack: three
// procedurally built maps ("first" and "board" lead to the score board, "short" to the short
// level score box) drawn from three pieces.

#include "Scenario.h"

#include "engine/store/Store.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using scenario::json;
using scenario::Lines;
using scenario::Pack;
using scenario::SaveDir;
using scenario::Session;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
namespace keys = game::SaveKeys;

// Scripts count time in seconds while the runner's lines carry frame numbers, so expected gaps are
// written as multiples of this: 4 * kSecond is 240 frames.
constexpr long long kSecond = 60; // frames

// A line that was not found comes in as null and gives -1, so a missing event fails the frame
// comparison instead of breaking on the lookup. Two missing lines would compare equal, so assert
// that at least one exists before comparing two frames directly.
long long FrameOf(const json& line) {
    return line.is_null() ? -1 : line["frame"].get<long long>();
}

// Keeps the order of the ops and any duplicates, so matchers can look for a name in the whole
// sequence.
std::vector<std::string> Names(const std::vector<json>& ops) {
    std::vector<std::string> names;
    for (const json& op : ops)
        names.push_back(op["name"]);
    return names;
}

// One content pack serves all tests of a suite, since they only read its directory; what a test
// changes goes into its own SaveDir. The parameterized fixtures below inherit the static setup, so
// the pack is built and deleted once for each of those suites too.
class LevelFlowScenario : public testing::Test {
protected:
    static void SetUpTestSuite() { pack = new Pack("flow"); }
    static void TearDownTestSuite() {
        // Clearing the pointer matters because the suites derived from this fixture share it and
        // assign it again in their own setup.
        delete pack;
        pack = nullptr;
    }

    static Pack* pack;
};

Pack* LevelFlowScenario::pack = nullptr;

// The seeds are fixed, so the test is repeatable, and each one starts from a fresh save directory
// to make every round a true first start.
TEST_F(LevelFlowScenario, FirstStartOnAnEmptyStoreDrawsAndSavesAMapOfThreeToFivePieces) {
    std::set<std::size_t> counts;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SaveDir save;
        // Declared outside the block because the drawn pieces are compared with the stored map
        // after the session has ended.
        json pieces;
        {
            // The block destroys the session before the store is read again at the end of the
            // round, so that check sees what the run left on disk rather than what it still held
            // in memory.
            Session session(pack->dir(), save.dir(), seed);
            session.Play("wait 0.1\ndump");
            const Lines lines = session.lines();

            const auto levels = lines.Of("level");
            // The lines below index levels[0], so a wrong count has to stop the test here.
            ASSERT_EQ(levels.size(), 1u);
            EXPECT_EQ(levels[0]["level"], 0);
            EXPECT_EQ(levels[0]["map"], 0);
            EXPECT_EQ(levels[0]["rebuilt"], false);
            pieces = levels[0]["pieces"];
            ASSERT_GE(pieces.size(), 3u);
            ASSERT_LE(pieces.size(), 5u);
            for (const json& piece : pieces)
                EXPECT_TRUE(piece >= 0 && piece <= 2) << piece;
            counts.insert(pieces.size());
            // The store keeps the map as one joined string; a single element also proves that the
            // map is written once.
            EXPECT_THAT(lines.Saves(keys::OldMap), ElementsAre(scenario::Joined(pieces)));
            // Only the map is written at a first start; level and keys keep their defaults.
            EXPECT_THAT(lines.Saves(keys::LevelNow), IsEmpty());
            EXPECT_THAT(lines.Saves(keys::MyKey), IsEmpty());

            const json dump = lines.Of("dump").at(0);
            EXPECT_EQ(dump["levelNow"], 0);
            EXPECT_EQ(dump["myKey"], 5);
            EXPECT_EQ(dump["totalScore"], 0.0);
            EXPECT_EQ(dump["scoreNow"], 0);
            EXPECT_EQ(dump["bonusNow"], 1);
            EXPECT_THAT(dump["boxes"], IsEmpty());
            EXPECT_EQ(lines.First("text", "object", "Count")["text"], "5");
        }
        EXPECT_EQ(save.Open()->GetString(keys::OldMap, ""), scenario::Joined(pieces));
    }
    // Every allowed length must turn up over the 24 seeds, which catches a draw that can never
    // reach 3 or 5, something the range check alone would let through.
    EXPECT_EQ(counts, (std::set<std::size_t>{3, 4, 5}));
}

// The ways off the short level score box: its 4 s timer, the box's own control, or a tap on it.
struct ShortExit {
    std::string name;
    std::string script;       // played right after the level score is shown
    long long nextLevelAfter; // frames from the level score to the next level
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const ShortExit& exit, std::ostream* os) { *os << exit.name; }
};

class ShortScoreExit : public LevelFlowScenario, public testing::WithParamInterface<ShortExit> {};

// The run starts on level 0, and the level after it, "short", is what selects the short box. The
// total is 50 saved + 120 collected = 170, with no bonus added.
TEST_P(ShortScoreExit, AddsTheRunScoreAloneAndGoesOnOnce) {
    const SaveDir save({{keys::TotalScore, 50.0f}});
    Session session(pack->dir(), save.dir(), 3);
    session.Play("wait 0.1");
    // Set between two Play calls: the session stays alive, so the second script goes on from the
    // state the first one left.
    session.hub().scoreNow = 120; // what the hero would have collected
    session.Play("call ShowGameWin\nuntil op=ShowLevelScore 3\n" + GetParam().script);
    const Lines lines = session.lines();

    const long long won = FrameOf(lines.First("op", "name", "ShowGameWin"));
    const long long scored = FrameOf(lines.First("op", "name", "ShowLevelScore"));
    EXPECT_EQ(scored - won, 2 * kSecond);
    // A won map is dropped from the store, so the next level is drawn anew and reported as not
    // rebuilt.
    EXPECT_FALSE(lines.First("delete", "key", keys::OldMap).is_null());
    EXPECT_THAT(lines.Saves(keys::TotalScore), ElementsAre(170.0));
    EXPECT_FALSE(lines.First("shown", "object", "boxLevelScore").is_null());
    EXPECT_TRUE(lines.First("shown", "object", "boxBonusScore").is_null());
    EXPECT_TRUE(lines.First("shown", "object", "scoreTab").is_null());

    const auto nextLevels = lines.Of("op", "name", "NextLevel");
    // The scripts for the control and the tap run on for 5 s after leaving at 1 s, well past the 4
    // s timer, so a timer still running would show up as a second NextLevel.
    ASSERT_EQ(nextLevels.size(), 1u) << "the timer is cancelled once the box is left";
    EXPECT_EQ(FrameOf(nextLevels[0]) - scored, GetParam().nextLevelAfter);
    EXPECT_THAT(lines.Saves(keys::LevelNow), ElementsAre(1));
    const auto levels = lines.Of("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["level"], 1);
    EXPECT_EQ(levels[1]["map"], 1);
    EXPECT_EQ(levels[1]["rebuilt"], false);
    // The total in memory and the one in the store must agree, so both are checked.
    EXPECT_EQ(session.hub().totalScore, 170.0f);
    EXPECT_EQ(save.Open()->GetInt(keys::LevelNow, -1), 1);
    EXPECT_EQ(save.Open()->GetFloat(keys::TotalScore, -1), 170.0f);
}

// The last argument names each case after its exit. GoogleTest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Exits, ShortScoreExit,
    testing::Values(ShortExit{"Timer", "wait 6", 4 * kSecond},
                    ShortExit{"Control", "wait 1\nclick TapNextLevel\nwait 5", kSecond},
                    // The box covers the screen; the tap reaches the game at the next frame.
                    ShortExit{"Tap", "wait 1\ntap 320 480\nwait 5", kSecond + 1}),
    [](const testing::TestParamInfo<ShortExit>& param) { return param.param.name; });

TEST_F(LevelFlowScenario, WinBeforeTheScoreBoardAddsABonusOfFiveToSeventeenPercent) {
    std::set<int> bonuses;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Level 1 is "short"; the level after it, "board", has the score board.
        const SaveDir save({{keys::LevelNow, 1}, {keys::TotalScore, 1000.0f}});
        Session session(pack->dir(), save.dir(), seed);
        session.Play("wait 0.1");
        // With a run score of 100, one percent is one point, so the bonus can be read straight off
        // the total: a saved 1112 is 1000 + 100 + a bonus of 12.
        session.hub().scoreNow = 100;
        session.Play("call ShowGameWin\nuntil op=ShowLevelScore 3\nwait 0.5\ndump");
        const Lines lines = session.lines();

        const auto totals = lines.Saves(keys::TotalScore);
        // The run score and the bonus reach the store in one write, not as two successive totals.
        ASSERT_EQ(totals.size(), 1u);
        const int bonus = static_cast<int>(totals[0].get<float>()) - 1100;
        EXPECT_GE(bonus, 5);
        EXPECT_LE(bonus, 17);
        bonuses.insert(bonus);
        // Looks the line up by its text, formatted by the game's own function, then checks which
        // object showed it; this ties the displayed bonus to the saved one.
        EXPECT_EQ(
            lines.First("text", "text",
                        game::GameManager::ShowScore(static_cast<float>(bonus), true))["object"],
            "Label");
        EXPECT_THAT(lines.Of("dump").at(0)["boxes"],
                    ElementsAre("boxLevelScore", "boxBonusScore", "scoreTab"));
    }
    // The range check would also pass with a constant bonus, so the 16 seeds have to give at least
    // four different values.
    EXPECT_GT(bonuses.size(), 3u) << "the percentage is drawn, not fixed";
}

TEST_F(LevelFlowScenario, OnlyThePlayControlLeavesTheScoreBoard) {
    const SaveDir save({{keys::LevelNow, 1}});
    Session session(pack->dir(), save.dir(), 5);
    // The 10 s wait outlasts the short box's 4 s timer, which shows that no timer leaves the score
    // board.
    session.Play("wait 0.1\ncall ShowGameWin\nuntil op=ShowLevelScore 3\nwait 10\n"
                 "tap 320 480\nwait 0.1\nclick TapNextLevel\nwait 0.1");
    Lines lines = session.lines();
    // Both the tap on the screen and the click arrive as TapNextLevel; the checks below show that
    // neither moves the level on.
    EXPECT_EQ(lines.Of("op", "name", "TapNextLevel").size(), 2u);
    EXPECT_THAT(Names(lines.Of("op")), Not(Contains("NextLevel")));
    EXPECT_THAT(lines.Saves(keys::LevelNow), IsEmpty());

    session.Play("click ButtonPlay\nwait 0.5\ndump");
    // The lines are fetched again because the earlier copy ends before this click. They cover the
    // whole session, so a count of one NextLevel also rules out an earlier one.
    lines = session.lines();
    EXPECT_EQ(lines.Of("op", "name", "NextLevel").size(), 1u);
    EXPECT_THAT(lines.Saves(keys::LevelNow), ElementsAre(2));
    EXPECT_EQ(lines.Of("level").back()["map"], 2);
    EXPECT_EQ(lines.Of("dump").back()["levelNow"], 2);
    EXPECT_THAT(lines.Of("dump").back()["boxes"], IsEmpty());
}

TEST_F(LevelFlowScenario, AKeyContinuesTheRunAndIsSaved) {
    const SaveDir save;
    Session session(pack->dir(), save.dir(), 7);
    session.Play("wait 0.1\ncall ShowGameLose\nwait 0.5\ndump\nclick KeySaveMe\nwait 0.5\ndump");
    const Lines lines = session.lines();
    const auto dumps = lines.Of("dump");
    EXPECT_THAT(dumps.at(0)["boxes"], ElementsAre("boxSaveMe"));
    EXPECT_THAT(lines.Saves(keys::MyKey), ElementsAre(4));
    // The label first shows the default 5 keys, so the last text is the one that tells whether it
    // was refreshed after the key was spent.
    EXPECT_EQ(lines.Of("text", "object", "Count").back()["text"], "4");
    EXPECT_FALSE(lines.First("hidden", "object", "boxSaveMe").is_null());
    EXPECT_EQ(dumps.at(1)["myKey"], 4);
    EXPECT_THAT(dumps.at(1)["boxes"], IsEmpty());
    EXPECT_EQ(lines.Of("level").size(), 1u) << "a continue keeps the level";
    EXPECT_EQ(save.Open()->GetInt(keys::MyKey, -1), 4);
}

TEST_F(LevelFlowScenario, WithoutKeysTheKeyControlCannotBeTappedAndCloseStillWorks) {
    // A stored 0 differs from an absent key, which would give the default of 5.
    const SaveDir save({{keys::MyKey, 0}});
    Session session(pack->dir(), save.dir(), 7);
    session.Play("wait 0.1\ncall ShowGameLose\nwait 0.5\nclick KeySaveMe\nwait 0.5\ndump\n"
                 "click CloseSaveMe\nwait 0.5\ndump");
    const Lines lines = session.lines();
    const auto missing = lines.Of("click-missing");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]["op"], "KeySaveMe");
    EXPECT_EQ(missing[0]["reason"], "disabled");
    EXPECT_THAT(lines.Saves(keys::MyKey), IsEmpty());
    const auto dumps = lines.Of("dump");
    EXPECT_THAT(dumps.at(0)["boxes"], ElementsAre("boxSaveMe"));
    // Taken half a second after the close, while the play-again message is still up and before its
    // 2 s timer rebuilds the map.
    EXPECT_THAT(dumps.at(1)["boxes"], ElementsAre("boxMessage"));
}

// Giving up shows the play-again message; its 2 s timer or a tap on it rebuilds the same map.
struct RetryExit {
    std::string name;
    std::string script;   // played after the close control
    long long resetAfter; // frames from the close to the rebuild
};

class GiveUp : public LevelFlowScenario, public testing::WithParamInterface<RetryExit> {};

TEST_P(GiveUp, RebuildsTheSameMapOnce) {
    const SaveDir save;
    Session session(pack->dir(), save.dir(), 11);
    // The wait of 3 s follows whichever exit was used and outlasts the message's 2 s timer, so a
    // second rebuild would be caught.
    session.Play("wait 0.1\ncall ShowGameLose\nwait 0.5\nclick CloseSaveMe\n" + GetParam().script +
                 "\nwait 3\ndump");
    const Lines lines = session.lines();

    const json message = lines.First("text", "text", "Lets try that again!");
    // Without this, a missing message and a missing close would both give -1 and pass the frame
    // comparison.
    ASSERT_FALSE(message.is_null());
    const long long closed = FrameOf(lines.First("op", "name", "CloseSaveMe"));
    EXPECT_EQ(FrameOf(message), closed);
    const auto resets = lines.Of("op", "name", "ResetGame");
    // ResetGame is logged for the first build as well, so the rebuild is the entry at index 1.
    ASSERT_EQ(resets.size(), 2u) << "the first build, then one rebuild";
    EXPECT_EQ(resets[1]["isReset"], true);
    EXPECT_EQ(FrameOf(resets[1]) - closed, GetParam().resetAfter);

    const auto levels = lines.Of("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["rebuilt"], true);
    EXPECT_EQ(levels[1]["level"], 0);
    EXPECT_EQ(levels[1]["pieces"], levels[0]["pieces"]);
    const std::string map = scenario::Joined(levels[0]["pieces"]);
    // The rebuild writes the same map again, hence two equal saves. Giving up leaves the saved
    // level and keys untouched.
    EXPECT_THAT(lines.Saves(keys::OldMap), ElementsAre(map, map));
    EXPECT_THAT(lines.Saves(keys::LevelNow), IsEmpty());
    EXPECT_THAT(lines.Saves(keys::MyKey), IsEmpty());
    EXPECT_THAT(lines.Of("dump").at(0)["boxes"], IsEmpty());
}

// The expected gaps are 120, 30 and 31 frames: a screen tap takes effect one frame later than a
// click on the control. The tap lands well off the middle of the screen and still closes the
// message.
INSTANTIATE_TEST_SUITE_P(
    Exits, GiveUp,
    testing::Values(RetryExit{"Timer", "", 2 * kSecond},
                    RetryExit{"Control", "wait 0.5\nclick TapCloseMessage", kSecond / 2},
                    RetryExit{"Tap", "wait 0.5\ntap 100 800", kSecond / 2 + 1}),
    [](const testing::TestParamInfo<RetryExit>& param) { return param.param.name; });

// The pack has maps 0 to 2, so level 7 is played on map 2. Only the map index stops at the end of
// the list; the level number goes on to 8 and is saved as such.
TEST_F(LevelFlowScenario, ALevelBeyondTheListReusesTheLastMap) {
    const SaveDir save({{keys::LevelNow, 7}});
    Session session(pack->dir(), save.dir(), 13);
    session.Play("wait 0.1\ncall ShowGameWin\nuntil op=ShowLevelScore 3\nwait 0.5\ndump\n"
                 "click ButtonPlay\nwait 0.5");
    const Lines lines = session.lines();
    const auto levels = lines.Of("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["level"], 7);
    EXPECT_EQ(levels[0]["map"], 2);
    EXPECT_GE(levels[0]["pieces"].size(), 3u);
    // The level after it uses the last map too, which has the score board.
    EXPECT_THAT(lines.Of("dump").at(0)["boxes"],
                ElementsAre("boxLevelScore", "boxBonusScore", "scoreTab"));
    EXPECT_EQ(levels[1]["level"], 8);
    EXPECT_EQ(levels[1]["map"], 2);
    EXPECT_THAT(lines.Saves(keys::LevelNow), ElementsAre(8));
}

} // namespace
