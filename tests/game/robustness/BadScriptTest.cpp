// Scripts that are not the text a person writes: bytes that are not UTF-8, NUL bytes, binary
// files, endless lines. The parser's own table (tests/app) covers the commands; these
// go through the run as the command line starts it, with its trace written, because the trace
// is where such bytes would end up.
#include "../scenarios/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

using ::testing::StartsWith;

struct BadScript {
    const char* name;
    std::string text;
    const char* message; // after "skyhop: <file>:"
};

void PrintTo(const BadScript& s, std::ostream* os) {
    *os << s.name;
}

const BadScript kBadScripts[] = {
    {"Latin1InAnEventName", "wait 0.1\nuntil caf\xe9 0.1\n",
     "2: not UTF-8 text: byte 10 of the line"},
    {"CutUtf8InText", "call UpdateMyKeys \"\xe2\x82\"\n", "1: not UTF-8 text: byte 20 of the line"},
    {"OverlongUtf8", "until \xc0\xaf\n", "1: not UTF-8 text: byte 7 of the line"},
    {"Utf16Surrogate", "until \xed\xa0\x80\n", "1: not UTF-8 text: byte 7 of the line"},
    {"BeyondTheLastCodePoint", "until \xf4\x90\x80\x80\n", "1: not UTF-8 text: byte 7 of the line"},
    {"NulInACommand", std::string("wait\0 1\n", 8), "1: "},
    {"NulInAComment", std::string("wait 1 # a\0b\nwait x\n", 20), "2: "},
    {"BinaryFile",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                 20),
     "1: "},
    {"EndlessLine", std::string(1 << 20, 'w'), "1: unknown command"},
    {"HugeNumbers", "wait 1e400\n", "1: seconds must be a finite number, 0 or more: 1e400"},
    {"TinyCoordinate", "tap 1e-400 10\n", "1: x must be a number of pixels from 0 to 640"},
};

// The script played headless on a save folder of its own.
scenario::RunResult RunHeadless(const scenario::ScriptFile& file) {
    const game::testing::TempDir save;
    app::AppOptions options;
    options.headless = true;
    options.saveDir = save.path();
    options.scriptFile = file.path();
    return scenario::RunRunner(options);
}

class BadScriptRun : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptRun, StopsWithStatus2NamingTheFileAndLine) {
    const BadScript& s = GetParam();
    const scenario::ScriptFile file(s.text);
    const scenario::RunResult run = RunHeadless(file);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, StartsWith("skyhop: " + file.path().string() + ":" + s.message));
}

// The other side of the UTF-8 check: text of every sequence length, up to the last code point,
// is a script's own and reaches the trace as written.
TEST(BadScriptRun, Utf8TextOfEveryLengthIsKept) {
    const std::string text =
        "h\xc3\xb6he \xe6\x97\xa5 \xf0\x9f\x90\xa6 \xf4\x8f\xbf\xbf \xee\x80\x80";
    const scenario::ScriptFile file("until \"text=" + text + "\" 0.05\n");
    const scenario::RunResult run = RunHeadless(file);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto scripts = run.lines.Of("script");
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0]["cmd"], "until \"text=" + text + "\" 0.05");
}

// A byte-order mark before the first command is no part of it.
TEST(BadScriptRun, AByteOrderMarkIsSkipped) {
    const scenario::ScriptFile file("\xEF\xBB\xBFwait 0.1\n");
    const scenario::RunResult run = RunHeadless(file);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto scripts = run.lines.Of("script");
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0]["cmd"], "wait 0.1");
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadScriptRun, ::testing::ValuesIn(kBadScripts),
                         [](const ::testing::TestParamInfo<BadScript>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
