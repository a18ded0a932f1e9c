// The hero on the shipped content, played from a script on the headless runner: the tutorial's
// message takes the first tap, the next tap on the play area starts the run, and the dump shows
// the hero on its way up.

#include "Scenario.h"

#include "../content/ContentPack.h"
#include "app/AppOptions.h"
#include "app/HeadlessRun.h"

#include <gtest/gtest.h>

namespace {

using scenario::json;
using scenario::RunResult;

TEST(HeroScenario, ATapOnThePlayAreaStartsTheRunAndTheDumpShowsTheHero) {
    const scenario::SaveDir save;
    const scenario::ScriptFile script("wait 0.5\n"
                                      "dump\n"
                                      "tap 320 480\n"
                                      "wait 0.5\n"
                                      "tap 320 600\n"
                                      "wait 0.3\n"
                                      "dump\n");
    app::AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.contentDir = game::testing::ShippedContent();
    options.saveDir = save.dir();
    options.scriptFile = script.path();
    const RunResult run = scenario::RunRunner(options);
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    const auto starts = run.lines.Of("jump", "kind", "jumpStart");
    ASSERT_EQ(starts.size(), 1u) << "the message's tap belongs to the message, the next one jumps";
    const json close = run.lines.First("op", "name", "TapCloseMessage");
    ASSERT_FALSE(close.is_null());
    EXPECT_LT(close["frame"], starts[0]["frame"]);
    EXPECT_GT(starts[0]["target"].get<float>(), starts[0]["from"].get<float>());

    const auto dumps = run.lines.Of("dump");
    ASSERT_EQ(dumps.size(), 2u);
    const json& before = dumps[0]["hero"];
    const json& after = dumps[1]["hero"];
    ASSERT_TRUE(before.is_object());
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(before["isStartGame"], false);
    EXPECT_EQ(after["isStartGame"], true);
    EXPECT_EQ(after["isFlying"], true);
    EXPECT_EQ(after["isDeath"], false);
    EXPECT_GT(after["position"][1].get<float>(), before["position"][1].get<float>() + 1)
        << "the hero is on its way up";
    // The climb goes on from the start jump (coins of the tutorial are on the way): the dump
    // tells where the latest rise heads.
    const auto jumps = run.lines.Of("jump");
    ASSERT_FALSE(jumps.empty());
    EXPECT_FLOAT_EQ(after["nextPoint"].get<float>(), jumps.back()["target"].get<float>());
}

} // namespace
