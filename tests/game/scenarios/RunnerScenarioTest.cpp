// The runner as the command line runs it, in process: whole runs, restarts on one save folder,
// and the inputs that stop a run before its first frame.

#include "Scenario.h"

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

using app::AppOptions;
using app::HeadlessRun;
using scenario::json;
using scenario::Pack;
using scenario::RunResult;
using scenario::SaveDir;
using scenario::ScriptFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
namespace keys = game::SaveKeys;

// The options carry only paths, so the pack, save folder and script must outlive the run. A
// ScriptFile temporary written inside the RunRunner call does, because it lives until that whole
// expression ends, after the run has returned.
AppOptions Options(const Pack& pack, const SaveDir& save, const ScriptFile& script,
                   std::uint64_t seed) {
    AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.contentDir = pack.dir();
    options.saveDir = save.dir();
    options.scriptFile = script.path();
    return options;
}

// Two runs share one save folder. The first ends half a second into its level with the map saved,
// and the second has to pick that map up again.
TEST(RunnerScenario, ARestartMidLevelRebuildsTheSavedPieces) {
    const Pack pack("flow");
    const SaveDir save;
    const RunResult first = scenario::RunRunner(Options(pack, save, ScriptFile("wait 0.5"), 21));
    ASSERT_EQ(first.status, HeadlessRun::kFinished) << first.err;
    const auto built = first.lines.Of("level");
    ASSERT_EQ(built.size(), 1u);
    // A fresh save folder has nothing to restore, so this run supplies the generated pieces that
    // the second is compared with.
    EXPECT_EQ(built[0]["rebuilt"], false);

    // Another seed: the pieces must come from the save, not from the generator.
    const RunResult second = scenario::RunRunner(Options(pack, save, ScriptFile("wait 0.5"), 22));
    ASSERT_EQ(second.status, HeadlessRun::kFinished) << second.err;
    const auto rebuilt = second.lines.Of("level");
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0]["rebuilt"], true);
    EXPECT_EQ(rebuilt[0]["level"], 0);
    EXPECT_EQ(rebuilt[0]["pieces"], built[0]["pieces"]);
    const std::string map = scenario::Joined(built[0]["pieces"]);
    // The restart writes the map back once, unchanged. Saves lists every write of the key in the
    // trace, so a second write or a different map fails here, while the next check reads what
    // ended up on disk.
    EXPECT_THAT(second.lines.Saves(keys::OldMap), ElementsAre(map));
    EXPECT_EQ(save.Open()->GetString(keys::OldMap, ""), map);
}

// The first run stops once the level score is up, between two levels. The save then holds neither
// a map nor a level number, so the second run starts level 0 on newly generated pieces.
TEST(RunnerScenario, ARestartOnTheLevelScoreScreenPlaysTheSameLevelOnANewMap) {
    const Pack pack("flow");
    // Only a total score is seeded, which makes the folder a used one without giving it a map to
    // rebuild.
    const SaveDir save({{keys::TotalScore, 10.0f}});
    const RunResult first = scenario::RunRunner(Options(
        pack, save, ScriptFile("wait 0.1\ncall ShowGameWin\nuntil op=ShowLevelScore 3"), 31));
    ASSERT_EQ(first.status, HeadlessRun::kFinished) << first.err;
    // With the map key gone, the next start has nothing to rebuild from. The level key is missing
    // too, and the second run shows that this counts as level 0.
    EXPECT_FALSE(save.Open()->HasKey(keys::OldMap));
    EXPECT_FALSE(save.Open()->HasKey(keys::LevelNow));

    const RunResult second =
        scenario::RunRunner(Options(pack, save, ScriptFile("wait 0.1\ndump"), 32));
    ASSERT_EQ(second.status, HeadlessRun::kFinished) << second.err;
    const auto levels = second.lines.Of("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["level"], 0);
    EXPECT_EQ(levels[0]["rebuilt"], false);
    // The one map saved is the one just built, so a later restart in mid-level would find it.
    EXPECT_THAT(second.lines.Saves(keys::OldMap),
                ElementsAre(scenario::Joined(levels[0]["pieces"])));
    // The 10 seeded before the first run is still the total after the win and the restart.
    EXPECT_EQ(second.lines.Of("dump").at(0)["totalScore"], 10.0);
}

TEST(RunnerScenario, TheTraceEndsWithTheSummary) {
    const Pack pack("flow");
    const SaveDir save;
    const RunResult run = scenario::RunRunner(Options(pack, save, ScriptFile("wait 1.5\ndump"), 9));
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    // Calling back() on an empty list is undefined, so an empty trace has to end the test here.
    ASSERT_FALSE(run.lines.all().empty());
    const json& end = run.lines.all().back();
    EXPECT_EQ(end["ev"], "end");
    EXPECT_EQ(end["reason"], "script");
    // Game time moves in steps of a sixtieth of a second: 1.5 seconds are 90 frames. 1.5 has an
    // exact binary form, so the seconds below can be compared with plain equality.
    EXPECT_EQ(end["frames"], 90);
    EXPECT_EQ(end["frame"], 90);
    EXPECT_EQ(end["seconds"], 1.5);
    EXPECT_EQ(end["seed"], 9);
    EXPECT_EQ(end["saved"], true);
    EXPECT_THAT(run.out, StartsWith("skyhop: 90 frames, 1.500 game seconds, seed 9, save folder "));
    // Every line is stamped, in order.
    long long frame = 0;
    // Several lines may share a frame, so the number may stay the same from one line to the next
    // but must not go back.
    for (const json& line : run.lines.all()) {
        ASSERT_TRUE(line.contains("t") && line.contains("frame") && line.contains("ev")) << line;
        EXPECT_GE(line["frame"].get<long long>(), frame) << line;
        frame = line["frame"];
    }
}

// The cap falls inside the second wait. The first dump comes at 1 second, the cap ends the run at
// 2 seconds, which is 120 frames, and the second dump, due at 6 seconds, is never reached.
TEST(RunnerScenario, SecondsCapAScript) {
    const Pack pack("flow");
    const SaveDir save;
    const ScriptFile script("wait 1\ndump\nwait 5\ndump");
    AppOptions options = Options(pack, save, script, 4);
    options.seconds = 2;
    const RunResult run = scenario::RunRunner(options);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    ASSERT_FALSE(run.lines.all().empty());
    EXPECT_EQ(run.lines.Of("dump").size(), 1u);
    EXPECT_EQ(run.lines.all().back()["reason"], "cap");
    EXPECT_EQ(run.lines.all().back()["frames"], 120);
}

// The fault sits after a valid line, so the test also shows that the whole script is parsed before
// its first wait is played.
TEST(RunnerScenario, ABadScriptLineStopsBeforeAnythingRuns) {
    const Pack pack("flow");
    const SaveDir save;
    const ScriptFile script("wait 1\n\n# a comment\ncall ShowGameWin now please\ndump\n");
    const RunResult run = scenario::RunRunner(Options(pack, save, script, 1));
    EXPECT_EQ(run.status, HeadlessRun::kBadInput);
    // The blank line and the comment count towards the line number: wait is 1, the blank 2, the
    // comment 3 and the faulty call 4.
    EXPECT_THAT(run.err, StartsWith("skyhop: " + script.path().string() + ":4: "));
    EXPECT_THAT(run.err, HasSubstr("call OPERATION [ARGUMENT]"));
    EXPECT_FALSE(run.traceWritten);
    EXPECT_FALSE(save.HasFile());
    EXPECT_THAT(run.out, IsEmpty());
}

TEST(RunnerScenario, AScriptThatCannotBeReadStopsTheRun) {
    const Pack pack("flow");
    const SaveDir save;
    const ScriptFile script("");
    AppOptions options = Options(pack, save, script, 1);
    // Options needs a script that exists, so the path is replaced afterwards with one that was
    // never created in the save folder.
    options.scriptFile = save.dir() / "missing.script";
    const RunResult run = scenario::RunRunner(options);
    EXPECT_EQ(run.status, HeadlessRun::kBadInput);
    EXPECT_THAT(run.err, HasSubstr("missing.script: cannot read the script"));
}

TEST(RunnerScenario, BadContentStopsBeforeTheFirstFrameNamingFileAndPath) {
    const Pack pack("broken");
    const SaveDir save;
    const RunResult run = scenario::RunRunner(Options(pack, save, ScriptFile("wait 1"), 1));
    EXPECT_EQ(run.status, HeadlessRun::kBadInput);
    // The path counts from zero, so this names the second piece of the first map.
    EXPECT_THAT(run.err, StartsWith("skyhop: maps.json: /maps/0/listPieces/1: "));
    EXPECT_THAT(run.err, HasSubstr("\"middle\""));
    // RunRunner leaves the lines empty when no trace file exists, so this holds whether the file
    // is missing or has nothing in it.
    EXPECT_THAT(run.lines.all(), IsEmpty());
    EXPECT_FALSE(save.HasFile()) << "bad content must leave the save folder alone";
}

TEST(RunnerScenario, AMissingContentFolderStopsTheRun) {
    const SaveDir save;
    AppOptions options;
    options.seed = 1;
    options.saveDir = save.dir();
    // The folder is named but never created, and no script is given, so the content is the only
    // bad input.
    options.contentDir = save.dir() / "nowhere";
    const RunResult run = scenario::RunRunner(options);
    EXPECT_EQ(run.status, HeadlessRun::kBadInput);
    EXPECT_THAT(run.err, HasSubstr("nowhere: not a content folder"));
}

// The parent folders of the trace do not exist, so the file cannot be opened, and the run must
// stop before it saves anything.
TEST(RunnerScenario, ATraceThatCannotBeWrittenStopsTheRun) {
    const SaveDir save;
    AppOptions options;
    options.seed = 1;
    options.saveDir = save.dir();
    options.traceFile = save.dir() / "no" / "such" / "folder" / "trace.jsonl";
    std::ostringstream out;
    std::ostringstream err;
    // HeadlessRun is called directly because RunRunner would replace traceFile with a path of its
    // own.
    EXPECT_EQ(HeadlessRun(options).Run(out, err), HeadlessRun::kBadInput);
    EXPECT_THAT(err.str(), HasSubstr("cannot write the trace to " + options.traceFile.string()));
    EXPECT_FALSE(save.HasFile());
}

// Linux lets /dev/full be opened but fails writes to it for lack of space. That gets the run past
// the check on opening the trace and makes it fail later, with a status other than bad input.
TEST(RunnerScenario, ATraceCutShortIsReportedAsAFailure) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "needs /dev/full to fail a write";
    const Pack pack("flow");
    const SaveDir save;
    const ScriptFile script("wait 0.5");
    AppOptions options = Options(pack, save, script, 1);
    options.traceFile = "/dev/full";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(HeadlessRun(options).Run(out, err), HeadlessRun::kNotSaved);
    EXPECT_THAT(err.str(), HasSubstr("the trace could not be written in full to /dev/full"));
    // A saved map proves that the game played on although its trace was lost.
    EXPECT_EQ(save.Open()->GetString(keys::OldMap, "").empty(), false) << "the run itself went on";
}

// No content folder is set, so the run uses the default one, and the demo script is taken from
// beside the shipped content.
TEST(RunnerScenario, TheDemoScriptPlaysThroughOnTheShippedContent) {
    const SaveDir save;
    AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.saveDir = save.dir();
    options.scriptFile =
        std::filesystem::path(app::ShippedContentDir()).parent_path() / "demo.script";
    const RunResult run = scenario::RunRunner(options);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    ASSERT_FALSE(run.lines.all().empty());
    EXPECT_EQ(run.lines.all().back()["reason"], "script");
    // Every step found what it acted on.
    EXPECT_THAT(run.lines.Of("click-missing"), IsEmpty());
    // A script step that misses its target leaves a line in the trace and the run can still
    // finish, so the status alone would not show it.
    EXPECT_THAT(run.lines.Of("call-missing"), IsEmpty());
    EXPECT_THAT(run.lines.Of("until-timeout"), IsEmpty());
    const auto levels = run.lines.Of("level");
    // At least three, not exactly three, because rebuilding a level also writes a level line. The
    // last one decides where the demo ended.
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels.back()["level"], 2);
    // The fallback of -1 can't be mistaken for a saved value, so a key that was never written
    // fails the check.
    EXPECT_EQ(save.Open()->GetInt(keys::LevelNow, -1), 2);
    EXPECT_EQ(save.Open()->GetInt(keys::MyKey, -1), 4);
}

} // namespace
