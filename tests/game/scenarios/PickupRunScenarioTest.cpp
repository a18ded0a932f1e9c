// Whole runs on the runner, played through the pointer as a player would: the "climb" pack's first
// level has a row of coins over the ground, a short column in the middle and a tall one on the
// right that only a drag reaches, under the finish line; the next level follows the short level
// score box. A run that is not steered right falls from the top of the middle column and is
// lost, then continued with a key or given up.

#include "Scenario.h"

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "game/flow/SaveKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::HeadlessRun;
using scenario::json;
using scenario::Lines;
using scenario::RunResult;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace keys = game::SaveKeys;

// Screen pixels of the 640 x 960 window: the play area below the middle, and the controls of the
// continue box.
constexpr const char* kStart = "tap 320 600\n";
constexpr const char* kSteerRight = "press 320 600\n"
                                    "wait 0.05\n"
                                    "move 450 600\n"
                                    "wait 0.05\n"
                                    "move 600 600\n"
                                    "wait 0.05\n"
                                    "release 600 600\n";
constexpr const char* kUseAKey = "tap 440 420\n";
constexpr const char* kNoThanks = "tap 320 560\n";
constexpr const char* kWatchAVideo = "tap 200 420\n";

RunResult Play(const std::string& script) {
    const scenario::Pack pack("climb");
    const scenario::SaveDir save;
    const scenario::ScriptFile file(script);
    app::AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.contentDir = pack.dir();
    options.saveDir = save.dir();
    options.scriptFile = file.path();
    return scenario::RunRunner(options);
}

std::vector<std::string> Contacts(const Lines& lines, const std::string& did) {
    std::vector<std::string> objects;
    for (const json& contact : lines.Of("contact", "did", did))
        objects.push_back(contact["object"]);
    return objects;
}

// The score lines from this frame on: each adds to the last and tells the new score.
void ExpectScoresAddUp(const Lines& lines, int from, int fromFrame) {
    int score = from;
    for (const json& line : lines.Of("score")) {
        if (line["frame"].get<int>() < fromFrame)
            continue;
        EXPECT_GT(line["add"].get<int>(), 0) << line;
        score += line["add"].get<int>();
        EXPECT_EQ(line["scoreNow"], score) << line;
    }
}

json FirstOp(const Lines& lines, const std::string& name) {
    return lines.First("op", "name", name);
}

TEST(PickupRunScenario, FromTheFirstTapADragCarriesTheClimbToTheWinAndTheNextLevel) {
    const RunResult run = Play(std::string("wait 0.1\n") + kStart + "wait 0.4\n" + kSteerRight +
                               "until op=ShowGameWin 10\n"
                               "dump\n"
                               "until op=ShowLevelScore 3\n"
                               "wait 0.5\n"
                               "tap 320 480\n"
                               "until level 1\n");
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    EXPECT_THAT(run.lines.Of("until-timeout"), IsEmpty());
    const Lines& lines = run.lines;
    const json won = FirstOp(lines, "ShowGameWin");
    ASSERT_FALSE(won.is_null());
    const auto starts = lines.Of("jump", "kind", "jumpStart");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0]["frame"],
              lines.First("script", "cmd", "tap 320 600")["frame"].get<int>() + 1)
        << "the tap starts the run at the next frame";
    EXPECT_TRUE(starts.size() == 1 || starts[1]["frame"] > won["frame"]) << "one run up to the win";

    // Up the middle, then the drag puts the hero on the right column, which leads to the line.
    const std::vector<std::string> coins = Contacts(lines, "coin");
    ASSERT_GE(coins.size(), 8u);
    EXPECT_EQ(coins.front().rfind("Row", 0), 0u) << coins.front();
    EXPECT_EQ(coins.back().rfind("Right", 0), 0u) << coins.back();
    EXPECT_THAT(Contacts(lines, "win"), ElementsAre("LineWin"));
    EXPECT_THAT(Contacts(lines, "lose"), IsEmpty());
    EXPECT_EQ(lines.Of("effect", "name", "effectEatCoin").size(), coins.size());
    EXPECT_EQ(lines.Of("effect", "name", "effectEatLine").size(), 1u);

    // Coin after coin within a second: the streak is unbroken and the multiplier climbed.
    ExpectScoresAddUp(lines, 0, 0);
    const json win = lines.Of("dump").at(0);
    EXPECT_EQ(win["hero"]["timeEatCoin"], static_cast<int>(coins.size()));
    EXPECT_EQ(win["hero"]["isGameOver"], true);
    std::vector<int> tiers;
    for (const json& bonus : lines.Of("bonus"))
        if (bonus["frame"] <= win["frame"])
            tiers.push_back(bonus["bonusNow"]);
    EXPECT_THAT(tiers, ElementsAre(5, 10));
    EXPECT_EQ(win["bonusNow"], 10);
    const int score = win["scoreNow"];
    EXPECT_EQ(score, lines.Of("score").back()["scoreNow"]);

    // The short level score box (the next map shows no board) adds the score alone, and the tap
    // on it goes on to the next level.
    EXPECT_THAT(lines.Saves(keys::TotalScore), ElementsAre(static_cast<double>(score)));
    const json next = FirstOp(lines, "TapNextLevel");
    ASSERT_FALSE(next.is_null());
    const auto levels = lines.Of("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["level"], 1);
    EXPECT_EQ(levels[1]["map"], 1);
    EXPECT_GE(levels[1]["frame"], next["frame"]);
}

TEST(PickupRunScenario, ALossContinuedWithAKeyGoesOnWithItsScoreToAWin) {
    const RunResult run = Play(std::string("wait 0.1\n") + kStart +
                               "until op=ShowGameLose 8\n"
                               "dump\n"
                               "wait 0.5\n" +
                               kUseAKey + "wait 0.4\n" + "dump\n" + kSteerRight +
                               "until op=ShowGameWin 10\n"
                               "dump\n");
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    EXPECT_THAT(run.lines.Of("until-timeout"), IsEmpty());
    const Lines& lines = run.lines;

    // Left in the middle, the hero tops the short column and falls to a loss in mid-air.
    const json lose = FirstOp(lines, "ShowGameLose");
    ASSERT_FALSE(lose.is_null());
    EXPECT_EQ(lines.Of("op", "name", "ShowGameLose").size(), 1u);
    const auto falls = lines.Of("fall", "canDie", true);
    ASSERT_FALSE(falls.empty());
    EXPECT_LT(falls.front()["frame"], lose["frame"]);
    const auto dumps = lines.Of("dump");
    ASSERT_EQ(dumps.size(), 3u);
    const int atLoss = dumps[0]["scoreNow"];
    EXPECT_GT(atLoss, 0);
    EXPECT_EQ(dumps[0]["myKey"], 5);
    EXPECT_THAT(dumps[0]["boxes"], ::testing::Contains("boxSaveMe"));

    // The key control, tapped, spends a key and puts the hero back up under a parachute.
    const json key = FirstOp(lines, "KeySaveMe");
    ASSERT_FALSE(key.is_null());
    EXPECT_THAT(lines.Saves(keys::MyKey), ElementsAre(4));
    const json& continued = dumps[1];
    EXPECT_EQ(continued["scoreNow"], atLoss) << "the run goes on with its score";
    EXPECT_EQ(continued["hero"]["isGameOver"], false);
    EXPECT_EQ(continued["hero"]["usingParachute"], true);
    EXPECT_THAT(continued["boxes"], ::testing::Not(::testing::Contains("boxSaveMe")));

    // The drag reaches the right column and the climb ends at the line, one level and no rebuild.
    EXPECT_THAT(Contacts(lines, "win"), ElementsAre("LineWin"));
    ExpectScoresAddUp(lines, atLoss, key["frame"]);
    EXPECT_GT(dumps[2]["scoreNow"].get<int>(), atLoss);
    EXPECT_EQ(lines.Of("level").size(), 1u);
}

TEST(PickupRunScenario, ALossContinuedByAWatchedVideoGoesOnWithItsScoreAndItsKeys) {
    const RunResult run = Play(std::string("wait 0.1\n") + kStart +
                               "until op=ShowGameLose 8\n"
                               "dump\n"
                               "wait 0.5\n" +
                               kWatchAVideo + "wait 1\n" + "dump\n" + "until op=RewardSaveMe 10\n" +
                               "wait 0.4\n" + "dump\n" + kSteerRight + "until op=ShowGameWin 10\n");
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    EXPECT_THAT(run.lines.Of("until-timeout"), IsEmpty());
    const Lines& lines = run.lines;
    const auto dumps = lines.Of("dump");
    ASSERT_EQ(dumps.size(), 3u);
    const int atLoss = dumps[0]["scoreNow"];

    // The content's ad unit is the one asked for.
    EXPECT_EQ(lines.First("advert", "do", "load")["adUnit"], "skyhop-local/rewarded-continue");

    // While the video plays the game stands still: a second of frames, no game time.
    const json show = lines.First("advert", "do", "show");
    ASSERT_FALSE(show.is_null());
    EXPECT_EQ(dumps[1]["t"], show["t"]);
    EXPECT_THAT(dumps[1]["boxes"], ::testing::Contains("boxSaveMe"));

    // Watched to its end: the reward, the close, and the continue one game second later.
    const json rewarded = lines.First("advert", "do", "rewarded");
    const json closed = lines.First("advert", "do", "closed");
    ASSERT_FALSE(rewarded.is_null());
    ASSERT_FALSE(closed.is_null());
    EXPECT_EQ(closed["watched"], true);
    EXPECT_NEAR(rewarded["frame"].get<int>() - show["frame"].get<int>(), 5 * 60, 1);
    EXPECT_EQ(lines.Of("log").front()["line"], "User rewarded with: 1 coins");
    const json reward = FirstOp(lines, "RewardSaveMe");
    ASSERT_FALSE(reward.is_null());
    EXPECT_NEAR(reward["t"].get<double>() - rewarded["t"].get<double>(), 1.0, 0.05);
    EXPECT_EQ(lines.Of("op", "name", "RewardSaveMe").size(), 1u);

    const json& continued = dumps[2];
    EXPECT_EQ(continued["scoreNow"], atLoss) << "the run goes on with its score";
    EXPECT_EQ(continued["myKey"], 5) << "a video costs no key";
    EXPECT_EQ(continued["hero"]["isGameOver"], false);
    EXPECT_EQ(continued["hero"]["usingParachute"], true);
    EXPECT_THAT(continued["boxes"], ::testing::Not(::testing::Contains("boxSaveMe")));
    EXPECT_THAT(Contacts(lines, "win"), ElementsAre("LineWin"));
}

TEST(PickupRunScenario, GivingUpRebuildsTheSameMapFromAScoreOfZero) {
    const RunResult run = Play(std::string("wait 0.1\n") + kStart +
                               "until op=ShowGameLose 8\n"
                               "dump\n"
                               "wait 0.5\n" +
                               kNoThanks + "until op=ResetGame 4\n" + "wait 0.1\n" + "dump\n");
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    EXPECT_THAT(run.lines.Of("until-timeout"), IsEmpty());
    const Lines& lines = run.lines;
    ASSERT_FALSE(FirstOp(lines, "CloseSaveMe").is_null());
    EXPECT_FALSE(lines.First("text", "text", "Lets try that again!").is_null());
    const auto levels = lines.Of("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["map"], levels[0]["map"]);
    EXPECT_EQ(levels[1]["rebuilt"], true);

    const auto dumps = lines.Of("dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_GT(dumps[0]["scoreNow"].get<int>(), 0);
    EXPECT_EQ(dumps[1]["scoreNow"], 0);
    EXPECT_EQ(dumps[1]["myKey"], 5) << "giving up spends no key";
    EXPECT_EQ(dumps[1]["hero"]["isStartGame"], false);
    EXPECT_EQ(dumps[1]["hero"]["collidedAnything"], false);
}

} // namespace
