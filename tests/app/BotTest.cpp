// The bot through the runner, as `skyhop --bot` runs it: it plays the shipped content through
// its input, stops after the asked levels, reports its figures and catches a soft-lock.

#include "RunnerTools.h"

#include "app/AppOptions.h"
#include "app/Bot.h"
#include "app/BotRun.h"
#include "app/HeadlessGame.h"
#include "app/HeadlessRun.h"
#include "app/RunStop.h"
#include "game/content/Content.h"

#include "engine/store/Store.h"
#include "game/flow/GameManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::HeadlessRun;
using runner_test::AppRun;
using runner_test::json;
using runner_test::Runner;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A fixed seed, so that the maps drawn are the same on every run.
constexpr std::uint64_t kWinningSeed = 3;

json Summary(const AppRun& run) {
    return json::parse(run.out);
}

AppRun Bot(const Runner& runner, std::uint64_t seed, std::optional<int> levels) {
    app::AppOptions options = runner.Options(seed);
    options.bot = true;
    options.levels = levels;
    return runner.Run(options);
}

TEST(Bot, WinsLevelsOfTheShippedContentThroughItsInput) {
    const Runner runner;
    const AppRun run = Bot(runner, kWinningSeed, 4);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    const json summary = Summary(run);
    EXPECT_GE(summary["levelsWon"].get<int>(), 3);
    // Its counts are what the game did, not what it meant to do.
    std::vector<json> wins;
    for (const json& op : run.Lines("op"))
        if (op["name"] == "ShowGameWin")
            wins.push_back(op);
    EXPECT_EQ(summary["levelsWon"].get<std::size_t>(), wins.size());
    EXPECT_EQ(run.Lines("invariant").size(), 0u);
}

// The map templates the shipped hub lists, one a level.
std::vector<std::string> ShippedMapNames() {
    const auto game =
        runner_test::json::parse(runner_test::ReadText(app::ShippedContentDir() / "game.json"));
    return game["hub"]["listMaps"].get<std::vector<std::string>>();
}

// Every map of the pack: NAME, with `objects` under it and a finish line far above.
std::string Maps(const std::string& objects, int finish = 60) {
    const std::string map = R"({ "name": "NAME", "objects": [ )" + objects + R"(
        { "name": "Finish", "position": [0, )" +
                            std::to_string(finish) + R"(], "children": [
          { "name": "LineWin", "tag": "LineWin",
            "components": { "collider": { "shape": "box", "size": [10, 0.6] } } } ] } ] })";
    std::string maps = R"({ "maps": [)";
    const char* separator = "";
    for (const std::string& name : ShippedMapNames()) {
        std::string named = map;
        named.replace(named.find("NAME"), 4, name);
        maps += separator + named;
        separator = ",";
    }
    return maps + "] }";
}

AppRun BotOnMaps(const Runner& runner, const std::string& objects, int levels) {
    const runner_test::ContentCopy content;
    content.Write("maps.json", Maps(objects));
    app::AppOptions options = runner.Options(5);
    options.bot = true;
    options.levels = levels;
    options.contentDir = content.dir();
    return runner.Run(options);
}

TEST(Bot, SpendsItsKeysBeforeItGivesUp) {
    // Two coins and then nothing: every run falls back to the floor and is lost.
    const Runner runner;
    const AppRun run = BotOnMaps(runner, R"(
        { "name": "Coin", "tag": "Coin", "position": [0, 3], "repeat": { "count": 2, "step": [0, 2.5] },
          "components": { "sprite": { "sprite": "coin" }, "collider": { "shape": "circle", "radius": 0.4 } } },)",
                                 2);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    const json summary = Summary(run);
    EXPECT_EQ(summary["continues"], 5);
    EXPECT_EQ(summary["levelsLost"], 2);
    EXPECT_EQ(summary["levelsWon"], 0);
    std::vector<std::string> answers;
    for (const json& op : run.Lines("op"))
        if (op["name"] == "KeySaveMe" || op["name"] == "CloseSaveMe")
            answers.push_back(op["name"]);
    EXPECT_THAT(answers, ElementsAre("KeySaveMe", "KeySaveMe", "KeySaveMe", "KeySaveMe",
                                     "KeySaveMe", "CloseSaveMe", "CloseSaveMe"));
    // Each loss is played again on the same map.
    EXPECT_EQ(run.Lines("level").size(), 3u);
}

struct LevelsCase {
    std::optional<int> levels;
    int expected;
};

class BotLevels : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(BotLevels, StopsOnceTheNextLevelIsBuilt) {
    const Runner runner;
    const AppRun run = Bot(runner, kWinningSeed, GetParam().levels);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    const json summary = Summary(run);
    EXPECT_EQ(summary["levelsWon"].get<int>() + summary["levelsLost"].get<int>(),
              GetParam().expected);
    EXPECT_EQ(summary["end"], "levels");
    // The last thing the run did was build the level after the last one played.
    const std::vector<json> levels = run.Lines("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back()["frame"], summary["frames"]);
}

INSTANTIATE_TEST_SUITE_P(Levels, BotLevels,
                         ::testing::Values(LevelsCase{1, 1}, LevelsCase{3, 3},
                                           LevelsCase{std::nullopt, app::BotRun::kDefaultLevels}));

// The slot machine's shade covers the score screen: the bot plays its free spin and its
// premium spin, closes it, and only then goes on to the next level.
TEST(Bot, PlaysTheSlotMachineOutBeforeItLeavesTheScoreScreen) {
    app::AppOptions options;
    options.seed = kWinningSeed;
    app::HeadlessGame::Start start;
    start.store = engine::Store::OpenInMemory();
    std::ostringstream trace;
    app::HeadlessGame game(options, app::HeadlessGame::LoadContent(options), &trace,
                           std::move(start));
    game.platform().RunFrames(3);
    game::GameManager& hub = *game::GameManager::instance;
    hub.scoreNow = 40;
    hub.ShowLevelScore();
    hub.ShowSlotMachine();
    app::Bot bot(game.scene(), 1);
    for (int frame = 0; frame < 60 * 60 && hub.levelNow == 0; ++frame) {
        bot.Step();
        game.platform().RunFrame();
    }
    std::vector<std::string> seen;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const json event = json::parse(line);
        if (event["ev"] == "slot" && event["do"] != "stop")
            seen.push_back(event["do"].get<std::string>() +
                           (event.contains("reels") && event["do"] == "spin"
                                ? " " + event["reels"].get<std::string>()
                                : ""));
        if (event["ev"] == "op" && event["name"] == "NextLevel")
            seen.push_back("NextLevel");
    }
    EXPECT_THAT(seen, ElementsAre("open", "spin normal", "result", "premium", "spin premium",
                                  "result", "hide", "NextLevel"));
}

TEST(Bot, SummaryIsOneJsonObjectWithEveryFigure) {
    const Runner runner;
    const AppRun run = Bot(runner, kWinningSeed, 1);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    const json summary = Summary(run);
    std::vector<std::string> keys;
    for (const auto& [key, value] : summary.items())
        keys.push_back(key);
    EXPECT_THAT(keys,
                ElementsAre("continues", "end", "frameTimeUs", "frames", "framesPerWallSecond",
                            "gameSeconds", "levelsLost", "levelsWon", "peakLiveObjects",
                            "peakTweens", "perLevel", "seed", "skill", "wallSeconds"));
    const std::vector<json> end = run.Lines("end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(summary["frames"], end[0]["frames"]);
    EXPECT_EQ(summary["gameSeconds"], end[0]["seconds"]);
    EXPECT_EQ(summary["seed"], kWinningSeed);
    const json& times = summary["frameTimeUs"];
    EXPECT_GT(times["median"].get<double>(), 0);
    EXPECT_LE(times["median"].get<double>(), times["p99"].get<double>());
    EXPECT_LE(times["p99"].get<double>(), times["max"].get<double>());
    EXPECT_GT(summary["framesPerWallSecond"].get<double>(), 0);
    EXPECT_GT(summary["peakLiveObjects"].get<int>(), 50);
    EXPECT_GT(summary["peakTweens"].get<int>(), 0);
    // The line for people goes to standard error.
    EXPECT_THAT(run.err, HasSubstr("skyhop: " + end[0]["frames"].dump() + " frames"));
}

TEST(Bot, ALevelThatNeverEndsIsASoftLock) {
    // Nothing to touch: every start jump falls back to the floor and the hero idles again. The
    // load refuses such a pack (its levels could be neither won nor lost), so the coins of a
    // loaded one are taken out in memory: the bot's watch is for what the load cannot prove.
    const Runner runner;
    const runner_test::ContentCopy copy;
    copy.Write("maps.json", Maps(R"(
        { "name": "Coin", "tag": "Coin", "position": [0, 3],
          "components": { "sprite": { "sprite": "coin" }, "collider": { "shape": "circle", "radius": 0.4 } } },)"));
    app::AppOptions options = runner.Options(5);
    options.bot = true;
    options.contentDir = copy.dir();
    game::Content content = app::HeadlessGame::LoadContent(options);
    for (game::MapDef& map : content.maps)
        std::erase_if(map.objects, [](const game::ObjectDef& o) { return o.tag == "Coin"; });
    std::ostringstream trace;
    app::HeadlessGame game(options, content, &trace);
    app::BotRun bot(game, 10);
    try {
        bot.Run();
        ADD_FAILURE() << "the bot played its levels";
    } catch (const app::RunStop& stop) {
        EXPECT_EQ(stop.status(), HeadlessRun::kSoftLocked);
        EXPECT_EQ(stop.reason(), "softlock");
    }
    std::vector<json> lines;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);)
        if (const json j = json::parse(line); j["ev"] == "softlock")
            lines.push_back(j);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["levelNow"], 0);
    EXPECT_EQ(lines[0]["seconds"], 180);
    const auto summary = bot.Summary("softlock");
    EXPECT_EQ(summary["end"], "softlock");
    // Built at frame 1, the level is declared stuck at the first frame more than 3 minutes on.
    EXPECT_EQ(summary["frames"], 1 + app::Bot::kSoftLockFrames + 1);
}

} // namespace
