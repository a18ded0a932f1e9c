// Recordings that are not text the recorder writes: bytes that are not UTF-8, NUL bytes, a
// binary file, an endless line. The reader's own table (tests/app) covers the records;
// these go through the run as the command line starts it.
#include "../scenarios/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

using ::testing::StartsWith;

const std::string kHead = "skyhop-recording 1\nseed 3\ncontent 0123456789abcdef\nscreen 640 960\n";

struct BadRecording {
    const char* name;
    std::string text;
    const char* message; // after "skyhop: <file>:"
};

void PrintTo(const BadRecording& r, std::ostream* os) {
    *os << r.name;
}

const BadRecording kBadRecordings[] = {
    {"Latin1InACommand", kHead + "script 1 \"until caf\xe9\"\nend script 0\n", "5: invalid JSON"},
    {"LoneSurrogateInText", kHead + "progress text OldMap \"\\ud800\"\nend script 0\n",
     "5: invalid JSON"},
    {"NulInARecord", kHead + std::string("idle\0 3\n", 8) + "end script 3\n", "5: unknown record"},
    {"NulInTheHeader", std::string("skyhop-recording 1\0\n", 20),
     "1: expected \"skyhop-recording 1\""},
    {"BinaryFile",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                 20),
     "1: expected \"skyhop-recording 1\""},
    {"EndlessLine", kHead + std::string(1 << 20, '9'), "5: unknown record"},
};

class BadRecordingRun : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingRun, StopsWithStatus2NamingTheFileAndLine) {
    const BadRecording& r = GetParam();
    const game::testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "bad.skyrec";
    std::ofstream(file, std::ios::binary) << r.text;
    app::AppOptions options;
    options.headless = true;
    options.replayFile = file;
    const scenario::RunResult run = scenario::RunRunner(options);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, StartsWith("skyhop: " + file.string() + ":" + r.message));
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadRecordingRun, ::testing::ValuesIn(kBadRecordings),
                         [](const ::testing::TestParamInfo<BadRecording>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
