// The building screen on the headless runner with the shipped content: reached by script from the
// level score screen, a purchase, a swipe, and what the next run finds on the same save.

#include "Scenario.h"

#include "../content/ContentPack.h"

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "engine/store/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using app::HeadlessRun;
using scenario::json;
using scenario::RunResult;
using scenario::SaveDir;
using scenario::ScriptFile;
using ::testing::ElementsAre;

app::AppOptions Options(const SaveDir& save, const ScriptFile& script) {
    app::AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.contentDir = game::testing::ShippedContent();
    options.saveDir = save.dir();
    options.scriptFile = script.path();
    return options;
}

// From the start of the game to the building screen. (485, 537) below is the upgrade control of
// the Farm's first row, the Barn, on the 640 x 960 screen.
constexpr const char* kToTheBuildings = "wait 0.5\n"
                                        "tap 320 480\n"
                                        "wait 0.3\n"
                                        "call ShowGameWin\n"
                                        "until op=ShowLevelScore 3\n"
                                        "click ButBuildTab\n";

TEST(BuildingScenario, AScriptBuysSwipesToTheNextLocationAndTheNextRunShowsIt) {
    const SaveDir save({{"TotalScore", 5000.0f}});
    const RunResult first = scenario::RunRunner(Options(
        save, ScriptFile(std::string(kToTheBuildings) + "click ButtonBuild\nwait 0.1\ntap 485 537\n"
                                                        "wait 1.2\npress 500 500\nwait 0.05\n"
                                                        "move 380 500\nwait 0.05\nrelease 380 500\n"
                                                        "wait 0.1\ndump\n")));
    ASSERT_EQ(first.status, HeadlessRun::kFinished) << first.err;
    const json upgrade = first.lines.First("building", "do", "upgrade");
    ASSERT_FALSE(upgrade.is_null());
    EXPECT_EQ(upgrade["element"], "FarmBarn");
    EXPECT_EQ(upgrade["indexUpgrade"], 1);
    EXPECT_THAT(first.lines.Saves("UpgradedFarmBarn"), ElementsAre(1));
    EXPECT_FALSE(first.lines.First("log", "line", "swipe left").is_null());
    EXPECT_THAT(first.lines.Saves("IndexLocationNow"), ElementsAre(1));

    const json building = first.lines.Of("dump").at(0)["building"];
    EXPECT_EQ(building["locationNow"], 1);
    EXPECT_EQ(building["locked"], true); // the Farm is far from complete
    EXPECT_EQ(first.lines.Of("dump").at(0)["totalScore"], 5000.0 - 1500.0);

    const RunResult second =
        scenario::RunRunner(Options(save, ScriptFile(std::string(kToTheBuildings) + "dump\n")));
    ASSERT_EQ(second.status, HeadlessRun::kFinished) << second.err;
    const json shown = second.lines.First("building", "do", "show");
    ASSERT_FALSE(shown.is_null());
    EXPECT_EQ(shown["location"], 1);
    EXPECT_EQ(save.Open()->GetInt("UpgradedFarmBarn", 0), 1);
    // A locked location's build control opens nothing, even when a script taps it.
    const RunResult third = scenario::RunRunner(
        Options(save, ScriptFile(std::string(kToTheBuildings) + "click ButtonBuild\ndump\n")));
    ASSERT_EQ(third.status, HeadlessRun::kFinished) << third.err;
    EXPECT_TRUE(third.lines.First("building", "do", "open").is_null());
    EXPECT_EQ(third.lines.Of("dump").at(0)["building"]["panelOpen"], false);
}

} // namespace
