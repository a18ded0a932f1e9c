// The recording file: what the Recorder writes reads back exactly, and the reader is strict,
// every fault naming the line and what was expected there.

#include "app/Recording.h"
#include "app/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using app::ParseRecording;
using app::Recording;
using app::RecordingError;
using Type = engine::InputEvent::Type;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Tells the parser which operation names exist. "Fly" must stay out of it, since the
// scriptUnknownOp case expects that name to be refused.
bool AnyOperation(const std::string& name) {
    return name == "ShowGameWin" || name == "ButtonPlay";
}

// The text is parsed from memory; the file name serves for the start of the error messages.
Recording Parse(const std::string& text) {
    return ParseRecording(text, "test.skyrec", AnyOperation);
}

TEST(RecordingFile, WhatTheRecorderWritesReadsBackExactly) {
    Recording::Header header;
    // The largest 64-bit value, 2^64 - 1. It would not survive a trip through a signed or
    // floating-point number, and one more is refused in the hugeSeed case.
    header.seed = 18446744073709551615ULL;
    header.content = "00ff00ff00ff00ff";
    header.screenWidth = 1080;
    header.screenHeight = 1920;
    header.ads = engine::AdsMode::Slow;
    // Whole numbers, a float and a text. 0.1f comes back equal only if enough digits are written,
    // and the text has quotes and a two-byte UTF-8 character that its JSON form must keep.
    header.progress = {{"LevelNow", 7},
                       {"TotalScore", 0.1f},
                       {"OldMap", std::string("say \"hi\" \xc3\xa9 ;")},
                       {"MyKey", -2}};
    // X 1080 equals the screen width and Y is 0: both ends of the range belong to the screen, so
    // the reader must accept them. The key events leave their position at its default.
    const std::vector<engine::InputEvent> events = {{Type::PointerDown, {0.1f, 1919.99f}},
                                                    {Type::PointerMove, {1080, 0}},
                                                    {Type::PointerUp, {333.333f, 12.5f}},
                                                    {Type::KeyDown, {}, engine::Key::F11},
                                                    {Type::KeyUp, {}, engine::Key::Escape}};
    std::ostringstream out;
    {
        // The block ends the recorder before the text is read back.
        app::Recorder recorder(out, header);
        recorder.Script(3, "call ShowGameWin");
        recorder.Frame(1.0 / 60, {});
        recorder.Frame(1.0 / 60, {});
        recorder.Frame(1.0 / 60, events);
        recorder.Note("until-timeout", {{"line", 4}, {"until", "until op=X"}});
        // A step unlike the 1/60 before it, so the reader has to take up a new step partway
        // through.
        recorder.Frame(0.0123456789, {});
        recorder.Script(9, "click \"ButtonPlay\"   # a comment");
        recorder.End("script");
        // The two idle frames, the one with input and the one of another length. Script lines and
        // notes are not frames.
        EXPECT_EQ(recorder.frames(), 4);
    }
    const Recording r = Parse(out.str());
    EXPECT_EQ(r.header.seed, header.seed);
    EXPECT_EQ(r.header.content, header.content);
    EXPECT_EQ(r.header.ads, engine::AdsMode::Slow);
    EXPECT_EQ(r.header.screenWidth, 1080);
    EXPECT_EQ(r.header.screenHeight, 1920);
    EXPECT_EQ(r.header.progress, header.progress);
    EXPECT_EQ(r.endReason, "script");
    EXPECT_EQ(r.frames, 4);
    using Kind = Recording::Entry::Kind;
    // In the order of the calls: script, idle pair, frame with input, note, frame with the new
    // step, script. End adds no entry; it is read into endReason and frames.
    ASSERT_EQ(r.entries.size(), 6u);
    EXPECT_EQ(r.entries[0].kind, Kind::Script);
    // The line in the script the command came from, not its line in the recording.
    EXPECT_EQ(r.entries[0].command.line, 3);
    EXPECT_EQ(r.entries[0].command.operation, "ShowGameWin");
    // Two frames without input are one record.
    EXPECT_EQ(r.entries[1].kind, Kind::Frames);
    EXPECT_EQ(r.entries[1].count, 2);
    EXPECT_TRUE(r.entries[1].events.empty());
    EXPECT_EQ(r.entries[2].events, events);
    // Compared without a tolerance: a step that came back slightly off would make a replay drift
    // from the run it repeats.
    EXPECT_EQ(r.entries[2].step, 1.0 / 60);
    EXPECT_EQ(r.entries[3].kind, Kind::Note);
    EXPECT_EQ(r.entries[3].event, "until-timeout");
    EXPECT_EQ(r.entries[3].fields["until"], "until op=X");
    EXPECT_EQ(r.entries[4].step, 0.0123456789);
    // The comment and the spaces before it are cut, while the quotes around the name stay.
    EXPECT_EQ(r.entries[5].command.text, "click \"ButtonPlay\"");
    EXPECT_EQ(r.entries[5].command.line, 9);
}

const std::string kHead = "skyhop-recording 1\nseed 5\ncontent 0123456789abcdef\nscreen 640 960\n";

// A recording with one fault, the line it must be reported at, counted from 1, and a part of the
// message that must appear.
struct Broken {
    const char* name;
    std::string text;
    int line;
    const char* says;
};

class BrokenRecordings : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenRecordings, NameTheLineAndWhatWasExpected) {
    const Broken& b = GetParam();
    try {
        Parse(b.text);
        FAIL() << "read without complaint";
    } catch (const RecordingError& e) {
        // The line is checked twice, as a number for code and inside the message for people, so
        // the two cannot drift apart.
        EXPECT_EQ(e.line(), b.line);
        EXPECT_THAT(e.what(), StartsWith("test.skyrec:" + std::to_string(b.line) + ": "));
        EXPECT_THAT(e.what(), HasSubstr(b.says));
    }
}

const std::string kStep = "step 0.016666666666666666\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenRecordings,
    ::testing::Values(
        Broken{"empty", "", 1, "expected \"skyhop-recording 1\", found the end of the file"},
        Broken{"notARecording", "wait 1\n", 1, "expected \"skyhop-recording 1\", found \"wait\""},
        Broken{"laterVersion", "skyhop-recording 2\n", 1,
               "a recording of version 2; this game reads version 1"},
        Broken{"noSeed", "skyhop-recording 1\ncontent 0123456789abcdef\n", 2,
               "expected \"seed N\", found \"content\""},
        Broken{"negativeSeed", "skyhop-recording 1\nseed -1\n", 2, "a whole number from 0 to"},
        Broken{"hugeSeed", "skyhop-recording 1\nseed 18446744073709551616\n", 2,
               "a whole number from 0 to 18446744073709551615"},
        Broken{"shortChecksum", "skyhop-recording 1\nseed 1\ncontent abc\n", 3,
               "16 hex digits in lower case"},
        Broken{"tinyScreen",
               "skyhop-recording 1\nseed 1\ncontent 0123456789abcdef\nscreen 10 960\n", 4,
               "each a whole number of pixels from 64 to 16384"},
        Broken{"cutShort", kHead + kStep + "idle 3\n", 7, "stops before its end line"},
        Broken{"afterTheEnd", kHead + "end seconds 0\nidle 1\n", 6,
               "nothing may follow the end line"},
        Broken{"wrongFrameCount", kHead + kStep + "idle 3\nend seconds 4\n", 7,
               "the end line counts 4 frames, the records hold 3"},
        Broken{"frameBeforeStep", kHead + "idle 3\n", 5, "a frame before the first \"step S\""},
        Broken{"zeroStep", kHead + "step 0\n", 5, "S seconds above 0"},
        Broken{"endlessStep", kHead + "step inf\n", 5, "S seconds above 0"},
        Broken{"unknownRecord", kHead + "jump 3\n", 5, "unknown record \"jump\""},
        Broken{"unknownAdsMode", kHead + "ads maybe\n", 5, "expected \"ads off|ok|fail|slow\""},
        Broken{"adsTwice", kHead + "ads fail\nads off\n", 6, "the ads line appears twice"},
        Broken{"adsAfterAFrame", kHead + kStep + "idle 1\nads fail\n", 7,
               "an ads line after the first frame"},
        Broken{"doubleSpace", kHead + "idle  3\n", 5, "exactly one space"},
        Broken{"trailingSpace", kHead + "idle 3 \n", 5, "exactly one space"},
        Broken{"carriageReturn", kHead + "idle 3\r\n", 5, "carriage return"},
        Broken{"emptyLine", kHead + "\n", 5, "an empty line"},
        Broken{"zeroIdle", kHead + kStep + "idle 0\n", 6, "from 1 to 1000000000"},
        Broken{"offScreen", kHead + kStep + "frame down 641 10\n", 6,
               "event 1 of the frame: expected \"down X Y, X from 0 to 640"},
        Broken{"missingY", kHead + kStep + "frame move 3\n", 6, "expected \"move X Y"},
        Broken{"nanPosition", kHead + kStep + "frame up nan 3\n", 6, "expected \"up X Y"},
        Broken{"secondEvent", kHead + kStep + "frame down 1 1 wiggle 3\n", 6,
               "event 2 of the frame: expected down, move or up"},
        Broken{"unknownKey", kHead + kStep + "frame keydown Tab\n", 6, "unknown key \"Tab\""},
        Broken{"keyWithoutName", kHead + kStep + "frame keyup\n", 6, "expected \"keyup NAME\""},
        Broken{"scriptNotJson", kHead + "script 3 tap 1 1\n", 5, "invalid JSON"},
        Broken{"scriptUnknownOp", kHead + "script 3 \"call Fly\"\n", 5,
               "the script command \"call Fly\": no operation"},
        Broken{"scriptTwoCommands", kHead + "script 3 \"wait 1\\nwait 2\"\n", 5,
               "expected one script command, found 2"},
        Broken{"scriptLineZero", kHead + "script 0 \"wait 1\"\n", 5, "LINE a line number from 1"},
        Broken{"noteNotAPair", kHead + "note {\"ev\":\"x\"}\n", 5, "expected \"note ["},
        Broken{"noteTooDeep", kHead + "note [\"x\", " + std::string(40, '[') + "]\n", 5,
               "JSON nested more than 16 deep"},
        Broken{"progressAfterFrames", kHead + kStep + "idle 1\nprogress int MyKey 3\n", 7,
               "a progress line after the first frame"},
        Broken{"progressTwice", kHead + "progress int MyKey 3\nprogress int MyKey 4\n", 6,
               "\"MyKey\" appears twice"},
        Broken{"progressBadInt", kHead + "progress int MyKey 3000000000\n", 5,
               "a whole number that fits 32 bits"},
        Broken{"progressBadFloat", kHead + "progress float TotalScore 1e39\n", 5,
               "a finite number that fits a float"},
        Broken{"progressBadType", kHead + "progress bool X 1\n", 5, "found the type \"bool\""},
        Broken{"progressTextNotString", kHead + "progress text OldMap 12\n", 5,
               "the text as a JSON string"},
        Broken{"endWithoutFrames", kHead + "end script\n", 5, "expected \"end REASON FRAMES\""}),
    [](const auto& param) { return std::string(param.param.name); });

// Real lines count from 1, which leaves 0 to mean the file as a whole. The message then has the
// path alone in front, with no line number.
TEST(RecordingFile, AFileThatCannotBeReadIsLineZero) {
    try {
        app::LoadRecording("/nonexistent/run.skyrec", AnyOperation);
        FAIL();
    } catch (const RecordingError& e) {
        EXPECT_EQ(e.line(), 0);
        EXPECT_STREQ(e.what(), "/nonexistent/run.skyrec: cannot read the recording");
    }
}

} // namespace
