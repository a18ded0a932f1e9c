// Where the player is, as the runner sees it on the "climb" pack (PickupRunScenarioTest tells its
// first level): the level's number at the start of each level and in the HUD, the height bar's
// hero from the ground to the finish line and the best of the earlier tries marked on it, and
// the shade behind the win and level score screens.

#include "Scenario.h"

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::HeadlessRun;
using scenario::json;
using scenario::Lines;
using scenario::RunResult;
using ::testing::IsEmpty;

constexpr const char* kStart = "tap 320 600\n";
constexpr const char* kSteerRight = "press 320 600\n"
                                    "wait 0.05\n"
                                    "move 450 600\n"
                                    "wait 0.05\n"
                                    "move 600 600\n"
                                    "wait 0.05\n"
                                    "release 600 600\n";
constexpr const char* kNoThanks = "tap 320 560\n";
constexpr const char* kUseAKey = "tap 440 420\n";
constexpr const char* kWatched = "dump UIRoot/levelLabel/Banner UIRoot/levelLabel/Banner/Label "
                                 "UIRoot/winShade/Shade "
                                 "UIRoot/heightBar/Hero UIRoot/heightBar/Best\n";
constexpr float kFinish = 34; // the climb pack's first finish line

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

// The dumped entry of the object at that path.
json Object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path)
            return o;
    ADD_FAILURE() << "no " << path << " in the dump";
    return json::object();
}

std::vector<std::string> Texts(const Lines& lines, const std::string& path) {
    std::vector<std::string> texts;
    for (const json& line : lines.Of("text", "path", path))
        texts.push_back(line["text"]);
    return texts;
}

TEST(WhereAmIScenario, TheLevelAndTheClimbShowFromTheStartToTheFinishAndTheNextLevel) {
    const RunResult run =
        Play(std::string("wait 0.5\n") + kWatched + kStart + "wait 0.5\n" + kWatched + kSteerRight +
             "until op=ShowGameWin 10\n" + kWatched + "until op=ShowLevelScore 3\nwait 0.5\n" +
             kWatched + "tap 320 480\nuntil level 1\nwait 0.5\n" + kWatched);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    const Lines& lines = run.lines;
    EXPECT_THAT(lines.Of("until-timeout"), IsEmpty());
    const auto dumps = lines.Of("dump");
    ASSERT_EQ(dumps.size(), 5u);

    // Waiting for the first tap: the banner is up, the HUD says the level, the hero is at the
    // bottom of the bar and no earlier try is marked.
    const json& waiting = dumps[0];
    EXPECT_EQ(waiting["where"]["level"]["text"], "Level 0");
    EXPECT_EQ(waiting["where"]["level"]["banner"], true);
    EXPECT_EQ(Object(waiting, "UIRoot/levelLabel/Banner")["active"], true);
    EXPECT_EQ(Object(waiting, "UIRoot/levelLabel/Banner/Label")["text"]["text"], "Level 0");
    EXPECT_FLOAT_EQ(waiting["where"]["height"]["finish"].get<float>(), kFinish);
    EXPECT_LT(waiting["where"]["height"]["progress"].get<float>(), 0.05) << "idle hops only";
    EXPECT_TRUE(waiting["where"]["height"]["best"].is_null());
    EXPECT_EQ(Object(waiting, "UIRoot/heightBar/Best")["ownActive"], false);
    EXPECT_EQ(Object(waiting, "UIRoot/winShade/Shade")["active"], false);

    // The tap starts the run and the banner goes; the hero's marker climbs the bar.
    const json& climbing = dumps[1];
    EXPECT_EQ(climbing["where"]["level"]["banner"], false);
    EXPECT_EQ(Object(climbing, "UIRoot/levelLabel/Banner")["ownActive"], false);
    const float up = climbing["where"]["height"]["progress"];
    EXPECT_GT(up, 0);
    EXPECT_LT(up, 0.5);
    EXPECT_GT(Object(climbing, "UIRoot/heightBar/Hero")["position"][1].get<float>(),
              Object(waiting, "UIRoot/heightBar/Hero")["position"][1].get<float>());

    // At the finish the marker tops the bar, and the win and the score sit on the shade.
    const json& won = dumps[2];
    EXPECT_GT(won["where"]["height"]["progress"].get<float>(), 0.95);
    EXPECT_EQ(Object(won, "UIRoot/winShade/Shade")["active"], true);
    EXPECT_EQ(Object(dumps[3], "UIRoot/winShade/Shade")["active"], true);

    // The next level: its number on both labels, the banner up again, a new finish, no best
    // carried over from another level, and the shade gone with the score box.
    const json& next = dumps[4];
    EXPECT_EQ(next["levelNow"], 1);
    EXPECT_EQ(next["where"]["level"]["text"], "Level 1");
    EXPECT_EQ(next["where"]["level"]["banner"], true);
    EXPECT_FLOAT_EQ(next["where"]["height"]["finish"].get<float>(), 5);
    EXPECT_TRUE(next["where"]["height"]["best"].is_null());
    EXPECT_EQ(Object(next, "UIRoot/winShade/Shade")["active"], false);

    // The trace tells it: the labels' texts, the banner shown and hidden, each try's finish.
    EXPECT_EQ(Texts(lines, "UIRoot/levelLabel/Hud/Label").back(), "Level 1");
    EXPECT_EQ(Texts(lines, "UIRoot/levelLabel/Banner/Label").back(), "Level 1");
    EXPECT_EQ(lines.Of("shown", "path", "UIRoot/levelLabel/Banner").size(), 2u);
    EXPECT_EQ(lines.Of("hidden", "path", "UIRoot/levelLabel/Banner").size(), 1u);
    const auto heights = lines.Of("height");
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights[0]["level"], 0);
    EXPECT_FLOAT_EQ(heights[0]["finish"].get<float>(), kFinish);
    EXPECT_EQ(heights[1]["level"], 1);
    EXPECT_TRUE(heights[1]["best"].is_null());
}

TEST(WhereAmIScenario, ATryGivenUpMarksItsHeightOnTheNextTryButAContinueIsTheSameTry) {
    const RunResult run =
        Play(std::string("wait 0.1\n") + kStart + "until op=ShowGameLose 8\n" + kWatched +
             "wait 0.5\n" + kNoThanks + "until op=ResetGame 4\nwait 0.5\n" + kWatched + kStart +
             "until op=ShowGameLose 8\nwait 0.5\n" + kUseAKey + "wait 0.5\n" + kWatched);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    const Lines& lines = run.lines;
    EXPECT_THAT(lines.Of("until-timeout"), IsEmpty());
    const auto dumps = lines.Of("dump");
    ASSERT_EQ(dumps.size(), 3u);

    // Lost in mid-air: the first try's best is not its own mark yet.
    const json& lost = dumps[0];
    EXPECT_TRUE(lost["where"]["height"]["best"].is_null());
    EXPECT_EQ(Object(lost, "UIRoot/heightBar/Best")["ownActive"], false);

    // The level again: the banner comes back, and the highest of the first try is marked.
    const json& again = dumps[1];
    EXPECT_EQ(again["where"]["level"]["banner"], true);
    EXPECT_EQ(again["where"]["level"]["text"], "Level 0");
    ASSERT_TRUE(again["where"]["height"]["best"].is_number());
    const float best = again["where"]["height"]["best"];
    EXPECT_GT(best, 5) << "the first try climbed the middle column";
    EXPECT_LT(best, kFinish);
    EXPECT_LT(again["where"]["height"]["progress"].get<float>(), 0.05);
    const json mark = Object(again, "UIRoot/heightBar/Best");
    EXPECT_EQ(mark["active"], true);
    EXPECT_GT(mark["position"][1].get<float>(),
              Object(again, "UIRoot/heightBar/Hero")["position"][1].get<float>());
    const auto heights = lines.Of("height");
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_TRUE(heights[0]["best"].is_null());
    EXPECT_FLOAT_EQ(heights[1]["best"].get<float>(), best);

    // A key's continue goes on with the same try: the mark stays where it was, no new try.
    const json& continued = dumps[2];
    EXPECT_FLOAT_EQ(continued["where"]["height"]["best"].get<float>(), best);
    EXPECT_EQ(continued["where"]["level"]["banner"], false);
    EXPECT_EQ(lines.Of("height").size(), 2u);
}

} // namespace
