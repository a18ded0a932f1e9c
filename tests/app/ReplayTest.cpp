// --record and --replay through the runner: a replay gives the recorded run's trace byte for
// byte, from the recorded progress, on the recorded content only.

#include "RunnerTools.h"

#include "app/ContentChecksum.h"
#include "app/HeadlessRun.h"
#include "app/Recording.h"

#include "engine/store/Store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using app::HeadlessRun;
using runner_test::AppRun;
using runner_test::Runner;
using ::testing::HasSubstr;
using ::testing::Not;

// Every kind of command: input of each kind, commands that act between frames, one that finds
// nothing, and an `until` that times out.
constexpr const char* kScript = R"(wait 0.5
tap 320 480
wait 0.5
press 320 700
move 200 700
wait 0.2
move 420 700
wait 0.3
release 420 700
key Space
key Right
wait 0.4
until op=NeverCalled 0.2
click NextLevel
call ShowGameWin
until op=ShowLevelScore 3
dump
click ButtonPlay
call ShowGameLose
wait 0.5
click KeySaveMe
wait 1
)";

// `name` becomes the suffix of the generated test's name, so it must be unique among the cases and
// hold only letters and digits. `bot` chooses who plays: true lets the bot play two levels, false
// runs the script.
struct ReplayCase {
    const char* name;
    bool bot;
    // Both runs watch every object, and the script dumps some.
    bool watched = false;
};

constexpr const char* kWatchedDumps = "dump Hero/* \"UIRoot/boxMessage\" Nobody\n";

class Replays : public ::testing::TestWithParam<ReplayCase> {};

// Records one run, hands only the text of its recording to a second runner, and compares the two
// traces as whole strings. Any drift in the game between the runs shows as a difference there.
TEST_P(Replays, GiveTheRecordedTraceByteForByte) {
    const Runner recorder;
    app::AppOptions options = recorder.Options(9);
    if (GetParam().bot) {
        options.bot = true;
        options.levels = 2;
    } else {
        // A std::string, because `kScript + dumps` needs one operand that is not a bare pointer.
        // The script ends with a line break, so the dumps start on a line of their own.
        const std::string dumps = GetParam().watched ? kWatchedDumps : "";
        runner_test::WriteText(recorder.File("test.script"), kScript + dumps);
        options.scriptFile = recorder.File("test.script");
    }
    if (GetParam().watched)
        options.watch = {"all"};
    const AppRun recorded = recorder.Record(options);
    ASSERT_EQ(recorded.status, HeadlessRun::kFinished) << recorded.err;
    // Two runs in which nothing happens would also have equal traces, so the recorded run must
    // show more than three jumps before the comparison means anything.
    ASSERT_GT(recorded.Lines("jump").size(), 3u) << "the run must play, not just wait";
    if (GetParam().watched) {
        ASSERT_GT(recorded.Lines("anim").size(), 3u) << "a watched run traces what is seen";
    }

    // Another runner: another save folder, which the replay must neither need nor touch.
    const Runner replayer;
    runner_test::WriteText(replayer.File("run.skyrec"), recorded.recording);
    app::AppOptions replay = replayer.Options(9);
    // Options() sets a seed. Clearing it makes the replay take the seed from the recording instead
    // of being told the right one.
    replay.seed.reset();
    replay.replayFile = replayer.File("run.skyrec");
    // Which objects are watched is an option of the run and does not come from the recording, so
    // it is copied over. Otherwise a watched run's trace would have lines the replay lacks.
    replay.watch = options.watch;
    const AppRun replayed = replayer.Run(replay);
    ASSERT_EQ(replayed.status, HeadlessRun::kFinished) << replayed.err;
    EXPECT_EQ(replayed.trace, recorded.trace);
    // SaveDir() only composes a path and creates nothing, so the folder would exist only if the
    // replay had made it.
    EXPECT_FALSE(std::filesystem::exists(replayer.SaveDir()));
}

INSTANTIATE_TEST_SUITE_P(Runs, Replays,
                         ::testing::Values(ReplayCase{"bot", true}, ReplayCase{"script", false},
                                           ReplayCase{"watchedScript", false, true},
                                           ReplayCase{"watchedBot", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The trace's lines without what only watching adds: the watched objects' lines and the
// camera of a plain dump.
std::vector<nlohmann::json> Unwatched(const std::string& trace) {
    // Lines are kept as parsed JSON in the order of the trace, so comparing two results compares
    // values and order, not the bytes of the text.
    std::vector<nlohmann::json> lines;
    std::istringstream in(trace);
    for (std::string text; std::getline(in, text);) {
        nlohmann::json line = nlohmann::json::parse(text);
        const std::string ev = line["ev"];
        if (ev == "sprite" || ev == "anim" || ev == "active" || ev == "sound")
            continue;
        // A dump that names objects keeps its camera, as it has one whether or not the run is
        // watched. Erasing a key that is absent does nothing, so plain dumps pass through here
        // either way.
        if (ev == "dump" && !line.contains("objects"))
            line.erase("camera");
        lines.push_back(line);
    }
    return lines;
}

// Watching looks and changes nothing: a watched run replayed without --watch gives the trace
// of the same run unwatched, and one replayed with other objects watched sees those.
TEST(Replay, WatchingChangesNothingButWhatTheTraceTells) {
    // One watched recording is replayed twice, first with nothing watched and then with one
    // object. Each trace must equal the recorded one once both have gone through Unwatched().
    const Runner recorder;
    app::AppOptions options = recorder.Options(9);
    runner_test::WriteText(recorder.File("test.script"), std::string(kScript) + kWatchedDumps);
    options.scriptFile = recorder.File("test.script");
    options.watch = {"all"};
    const AppRun recorded = recorder.Record(options);
    ASSERT_EQ(recorded.status, HeadlessRun::kFinished) << recorded.err;

    const Runner replayer;
    runner_test::WriteText(replayer.File("run.skyrec"), recorded.recording);
    // The seed stays set here, which a replay accepts because it is the recorded one, 9.
    app::AppOptions replay = replayer.Options(9);
    replay.replayFile = replayer.File("run.skyrec");
    const AppRun plain = replayer.Run(replay);
    ASSERT_EQ(plain.status, HeadlessRun::kFinished) << plain.err;
    EXPECT_TRUE(plain.Lines("anim").empty());
    EXPECT_EQ(Unwatched(plain.trace), Unwatched(recorded.trace));

    // Only the watch list changes. The second replay uses the same folder, and Run() removes the
    // earlier trace before it starts.
    replay.watch = {"UIRoot/boxMessage"};
    const AppRun box = replayer.Run(replay);
    ASSERT_EQ(box.status, HeadlessRun::kFinished) << box.err;
    // Without this check the loop below would pass on a trace that has no animation lines at all.
    ASSERT_FALSE(box.Lines("anim").empty());
    for (const nlohmann::json& line : box.Lines("anim"))
        EXPECT_EQ(line["path"], "UIRoot/boxMessage");
    EXPECT_EQ(Unwatched(box.trace), Unwatched(recorded.trace));
}

TEST(Replay, StartsFromTheProgressTheRecordingStartedFrom) {
    const Runner recorder;
    {
        // Progress of each stored type (int, float and text) is put in the save folder before the
        // recorder runs. The inner block ends the scope of `store` before the run opens the same
        // folder, and the checked Flush() makes sure the values were written.
        const auto store = engine::Store::Open(engine::Store::FileIn(recorder.SaveDir()));
        store->SetInt("LevelNow", 2);
        store->SetInt("MyKey", 1);
        store->SetFloat("TotalScore", 1234.5f);
        store->SetString("OldMap", "3;1;0");
        ASSERT_TRUE(store->Flush());
    }
    app::AppOptions options = recorder.Options(4);
    options.bot = true;
    options.levels = 1;
    const AppRun recorded = recorder.Record(options);
    ASSERT_EQ(recorded.status, HeadlessRun::kFinished) << recorded.err;
    // The line breaks on both sides pin a whole line, so a value such as 20 could not pass for 2.
    EXPECT_THAT(recorded.recording, HasSubstr("\nprogress int LevelNow 2\n"));
    EXPECT_THAT(recorded.recording, HasSubstr("\nprogress text OldMap \"3;1;0\"\n"));

    // This runner's save folder has never held any progress. Equal traces therefore mean that the
    // level and the rest came out of the recording.
    const Runner replayer;
    runner_test::WriteText(replayer.File("run.skyrec"), recorded.recording);
    app::AppOptions replay = replayer.Options(4);
    replay.replayFile = replayer.File("run.skyrec");
    const AppRun replayed = replayer.Run(replay);
    ASSERT_EQ(replayed.status, HeadlessRun::kFinished) << replayed.err;
    EXPECT_EQ(replayed.trace, recorded.trace);
}

TEST(Replay, OnOtherContentIsAnErrorNamingBothChecksums) {
    const Runner recorder;
    app::AppOptions options = recorder.Options(2);
    options.seconds = 0.5;
    const AppRun recorded = recorder.Record(options);
    ASSERT_EQ(recorded.status, HeadlessRun::kFinished) << recorded.err;

    const runner_test::ContentCopy content;
    // A line break after the JSON changes the bytes but not the meaning, so the checksum has to
    // notice even that. The old text is read completely before Write() opens the file and empties
    // it.
    content.Write("audio.json", runner_test::ReadText(content.dir() / "audio.json") + "\n");
    app::AppOptions replay = recorder.Options(2);
    // Same runner, same seed and the recording that Record() left in its folder: the content
    // folder is the only thing that differs.
    replay.replayFile = recorder.File("run.skyrec");
    replay.contentDir = content.dir();
    const AppRun replayed = recorder.Run(replay);
    EXPECT_EQ(replayed.status, HeadlessRun::kBadInput);
    // Both sums are computed from the folders here, so the test holds when the shipped content
    // changes.
    const std::string recordedSum = app::ContentChecksum(app::ShippedContentDir());
    const std::string otherSum = app::ContentChecksum(content.dir());
    EXPECT_NE(recordedSum, otherSum);
    EXPECT_THAT(replayed.err, HasSubstr(recorder.File("run.skyrec").string()));
    EXPECT_THAT(replayed.err, HasSubstr("recorded on content " + recordedSum));
    EXPECT_THAT(replayed.err, HasSubstr(content.dir().string() + " has checksum " + otherSum));
    EXPECT_TRUE(replayed.trace.empty());
}

TEST(Replay, ABrokenRecordingStopsTheRunBeforeItsFirstFrame) {
    const Runner runner;
    runner_test::WriteText(runner.File("bad.skyrec"),
                           "skyhop-recording 1\nseed 3\ncontent 0123456789abcdef\nscreen 640 960\n"
                           "step 0.0166\nframe down 320 9999\nend script 1\n");
    app::AppOptions options = runner.Options(3);
    options.replayFile = runner.File("bad.skyrec");
    const AppRun run = runner.Run(options);
    EXPECT_EQ(run.status, HeadlessRun::kBadInput);
    EXPECT_THAT(run.err, HasSubstr("skyhop: " + runner.File("bad.skyrec").string() +
                                   ":6: event 1 of the frame: expected \"down X Y"));
    // The save folder was not created, so the run stopped before it touched any progress.
    EXPECT_FALSE(std::filesystem::exists(runner.SaveDir()));

    options.replayFile = runner.File("missing.skyrec");
    const AppRun missing = runner.Run(options);
    EXPECT_EQ(missing.status, HeadlessRun::kBadInput);
    EXPECT_THAT(missing.err, HasSubstr("missing.skyrec: cannot read the recording"));
}

TEST(Replay, AGivenSeedMustBeTheRecordedOne) {
    const Runner runner;
    app::AppOptions options = runner.Options(6);
    options.seconds = 0.1;
    // Only the status is looked at here. The recording itself stays in the runner's folder as
    // run.skyrec, where the replay below picks it up.
    ASSERT_EQ(runner.Record(options).status, HeadlessRun::kFinished);
    app::AppOptions replay = runner.Options(7);
    replay.replayFile = runner.File("run.skyrec");
    const AppRun run = runner.Run(replay);
    EXPECT_EQ(run.status, HeadlessRun::kBadInput);
    EXPECT_THAT(run.err, HasSubstr("recorded with seed 6, but --seed asks for 7"));
}

TEST(Replay, OfARecordingWithItsOwnStepsRecordsTheSameAgain) {
    // As the window records: steps that are not 1/60 s, and a screen of its own.
    const std::string recording =
        "skyhop-recording 1\nseed 11\ncontent " + app::ContentChecksum(app::ShippedContentDir()) +
        "\nscreen 1280 1920\nstep 0.03125\nidle 15\n"
        "frame down 640 960 up 640 960\nidle 16\nstep 0.012\nframe down 640 1400\nidle 40\n"
        "frame move 300 1400\nidle 30\nframe up 300 1400\nidle 20\nend window 125\n";
    const Runner runner;
    // The input has a name of its own because Record() writes to run.skyrec, and the two texts are
    // compared afterwards.
    runner_test::WriteText(runner.File("window.skyrec"), recording);
    app::AppOptions options = runner.Options(11);
    options.replayFile = runner.File("window.skyrec");
    const AppRun run = runner.Record(options);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    EXPECT_EQ(run.recording, recording);
    const auto end = run.Lines("end");
    ASSERT_EQ(end.size(), 1u);
    // Each `frame` line is one frame and `idle N` is N of them: 15 + 1 + 16 = 32 at the first
    // step, then 1 + 40 + 1 + 30 + 1 + 20 = 93 at the second, 125 in all.
    EXPECT_EQ(end[0]["frames"], 125);
    EXPECT_EQ(end[0]["reason"], "window");
    // The 32 frames of 0.03125 s make exactly 1 s, and the 93 of 0.012 s add 1.116 s.
    EXPECT_DOUBLE_EQ(end[0]["seconds"].get<double>(), 1 + 0.012 * 93);
    // A jump began, so the recorded pointer events reached the game and were not just counted as
    // frames.
    EXPECT_THAT(run.trace, HasSubstr("\"kind\":\"jumpStart\""));
}

} // namespace
