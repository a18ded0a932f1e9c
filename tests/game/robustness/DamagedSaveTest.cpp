// A save folder the game did not leave as it finds it: a progress file of garbage, and progress
// whose values are well-formed but far outside anything the game writes. The run goes on in
// both cases, as the command line runs it.
#include "../scenarios/Scenario.h"

#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace keys = game::SaveKeys;
using scenario::SavedValues;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("progress.db.damaged-"))
            found.push_back(entry.path());
    return found;
}

// A win, the level score and the next level: every key the hub reads is read and most written.
constexpr const char* kWinAndGoOn = "wait 0.5\n"
                                    "tap 320 480\n"
                                    "wait 0.5\n"
                                    "call ShowGameWin\n"
                                    "until op=ShowLevelScore 3\n"
                                    "click ButtonPlay\n"
                                    "until level 5\n"
                                    "wait 1\n";

scenario::RunResult PlayOn(const fs::path& saveDir, const std::string& script, bool check = false) {
    const scenario::ScriptFile file(script);
    app::AppOptions options;
    options.headless = true;
    options.check = check;
    options.seed = 3;
    options.saveDir = saveDir;
    options.scriptFile = file.path();
    return scenario::RunRunner(options);
}

TEST(DamagedSave, GarbageIsSetAsideNamedAndTheGameStartsFresh) {
    const game::testing::TempDir save;
    const fs::path file = engine::Store::FileIn(save.path());
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    std::ofstream(file, std::ios::binary) << garbage;

    // The store reports on the process's standard error, as the command line shows it.
    ::testing::internal::CaptureStderr();
    const scenario::RunResult run = PlayOn(save.path(), kWinAndGoOn);
    const std::string message = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<fs::path> aside = AsideFiles(save.path());
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_TRUE(ReadBytes(aside[0]) == garbage) << "the set-aside file is not the old one";
    EXPECT_THAT(message, HasSubstr(file.string()));
    EXPECT_THAT(message, HasSubstr(aside[0].string()));
    EXPECT_THAT(run.out, Not(HasSubstr("(not kept)")));
    // A fresh start: the first level, then the progress of this run kept in a new file.
    const auto levels = run.lines.Of("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()["level"], 0);
    EXPECT_EQ(engine::Store::Open(file)->GetInt(keys::LevelNow, -1), 1);
}

// "1;1;...;1", `count` pieces.
std::string ManyPieces(int count) {
    std::string text = "1";
    for (int i = 1; i < count; ++i)
        text += ";1";
    return text;
}

struct OddSave {
    const char* name;
    SavedValues values;
};

void PrintTo(const OddSave& s, std::ostream* os) {
    *os << s.name;
}

constexpr int kMostInt = std::numeric_limits<int>::max();
constexpr int kLeastInt = std::numeric_limits<int>::min();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const OddSave kOddSaves[] = {
    {"NegativeLevel", {{keys::LevelNow, -7}}},
    {"LeastLevel", {{keys::LevelNow, kLeastInt}}},
    {"LastLevelThereIs", {{keys::LevelNow, kMostInt}}},
    {"LevelAsText", {{keys::LevelNow, std::string("3")}}},
    {"NegativeKeys", {{keys::MyKey, -5}}},
    {"MostKeys", {{keys::MyKey, kMostInt}}},
    {"NegativeBalance", {{keys::TotalScore, -1e30f}}},
    {"HugeBalance", {{keys::TotalScore, std::numeric_limits<float>::max()}}},
    {"InfiniteBalance", {{keys::TotalScore, kInfinity}}},
    {"NanBalance", {{keys::TotalScore, std::nanf("")}}},
    {"MapOfJunk", {{keys::LevelNow, 2}, {keys::OldMap, std::string("x;;-1;")}}},
    {"MapOfHugeIndices", {{keys::LevelNow, 2}, {keys::OldMap, std::string("99;2147483647;0")}}},
    {"MapOfManyPieces", {{keys::LevelNow, 2}, {keys::OldMap, ManyPieces(200)}}},
    {"MapOfAMillionPieces", {{keys::LevelNow, 2}, {keys::OldMap, ManyPieces(1000000)}}},
    {"MapOfOnePieceTooMany", {{keys::LevelNow, 2}, {keys::OldMap, ManyPieces(6)}}},
    {"LastLevelWithKeysAndMoney",
     {{keys::LevelNow, kMostInt}, {keys::MyKey, kMostInt}, {keys::TotalScore, 3e38f}}},
    {"LeastOfEverything",
     {{keys::LevelNow, kLeastInt}, {keys::MyKey, kLeastInt}, {keys::TotalScore, -kInfinity}}},
    {"MapOfANumberTooLong", {{keys::LevelNow, 2}, {keys::OldMap, std::string(400, '1')}}},
    {"MapOnAHandMadeLevel", {{keys::LevelNow, 0}, {keys::OldMap, std::string("0;1;2")}}},
    {"OutfitBeyondTheSuits", {{keys::IndexClothes, 99}}},
    {"NegativeOutfit", {{keys::IndexClothes, -1}}},
    {"LocationBeyondTheList", {{keys::IndexLocationNow, kMostInt}}},
    {"NegativeLocation", {{keys::IndexLocationNow, kLeastInt}}},
    {"OddGuideAndSound", {{keys::ShowGuide, -3}, {keys::AudioGame, kMostInt}}},
    {"NegativeUpgrades", {{keys::Upgraded, -2}}},
};

class OddSavedValues : public ::testing::TestWithParam<OddSave> {};

// None of these is a value the game writes; whatever it makes of them, it plays on, keeps what
// it saves, and every invariant holds on every frame.
TEST_P(OddSavedValues, ThePlayGoesOn) {
    const scenario::SaveDir save(GetParam().values);
    const scenario::RunResult run = PlayOn(save.dir(), kWinAndGoOn, true);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.lines.Of("invariant"), SizeIs(0));
    EXPECT_THAT(run.lines.Of("level"), SizeIs(2)) << "the level and the next one are built";
    EXPECT_TRUE(AsideFiles(save.dir()).empty()) << "well-formed progress is not damaged";
}

// Levels are counted from 0 and the game only spends keys: what it never writes reads as none.
TEST(OddSavedValues, ANegativeLevelOrKeyCountIsTakenAsNone) {
    const scenario::SaveDir save({{keys::LevelNow, -7}, {keys::MyKey, -5}});
    const scenario::RunResult run = PlayOn(save.dir(), kWinAndGoOn, true);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto levels = run.lines.Of("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()["level"], 0);
    EXPECT_EQ(engine::Store::Open(engine::Store::FileIn(save.dir()))->GetInt(keys::LevelNow, -1),
              1);
}

// A saved map longer than any the game draws is not a map: a new one is drawn at once, and the
// line that says so does not echo megabytes.
TEST(OddSavedValues, AMapOfAMillionPiecesIsDrawnAfresh) {
    const scenario::SaveDir save({{keys::LevelNow, 2}, {keys::OldMap, ManyPieces(1000000)}});
    ::testing::internal::CaptureStderr();
    const scenario::RunResult run = PlayOn(save.dir(), "wait 0.5\n");
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, 0) << run.err;
    const auto levels = run.lines.Of("level");
    ASSERT_THAT(levels, SizeIs(1));
    EXPECT_EQ(levels[0]["rebuilt"], false);
    EXPECT_LE(levels[0]["pieces"].size(), 5U);
    EXPECT_THAT(message, HasSubstr("saved map"));
    EXPECT_LT(message.size(), 400U);
}

INSTANTIATE_TEST_SUITE_P(Robustness, OddSavedValues, ::testing::ValuesIn(kOddSaves),
                         [](const ::testing::TestParamInfo<OddSave>& param) {
                             return std::string(param.param.name);
                         });

} // namespace

namespace {

// A save location the game cannot write to, made in a fresh folder; returns the --save-dir.
struct UnusableLocation {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
};

void PrintTo(const UnusableLocation& l, std::ostream* os) {
    *os << l.name;
}

const UnusableLocation kUnusableLocations[] = {
    {"FolderIsAFile",
     [](const fs::path& dir) {
         std::ofstream(dir / "blocker") << "keep me";
         return dir / "blocker";
     }},
    {"ProgressFileIsAFolder",
     [](const fs::path& dir) {
         fs::create_directories(engine::Store::FileIn(dir / "save"));
         return dir / "save";
     }},
    {"FolderIsADanglingLink",
     [](const fs::path& dir) {
         fs::create_directory_symlink(dir / "gone" / "away", dir / "save");
         std::ofstream(dir / "gone") << "not a folder";
         return dir / "save";
     }},
    {"FolderIsALoopingLink",
     [](const fs::path& dir) {
         fs::create_directory_symlink(dir / "save", dir / "save");
         return dir / "save";
     }},
};

class UnusableSaveLocation : public ::testing::TestWithParam<UnusableLocation> {};

// The game plays, but nobody is told progress was kept: no flush is ok, the end line says it
// was not saved, the exit status is 1, and the player sees a notice.
TEST_P(UnusableSaveLocation, IsReportedAsNotSaved) {
    const game::testing::TempDir temp;
    const fs::path saveDir = GetParam().make(temp.path());
    ::testing::internal::CaptureStderr();
    const scenario::RunResult run = PlayOn(saveDir, kWinAndGoOn);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(message, HasSubstr("progress will not be kept"));
    for (const auto& flush : run.lines.Of("flush"))
        EXPECT_EQ(flush["ok"], false);
    ASSERT_THAT(run.lines.Of("end"), SizeIs(1));
    EXPECT_EQ(run.lines.Of("end")[0]["saved"], false);
    bool notice = false;
    for (const auto& text : run.lines.Of("text"))
        notice = notice || text["text"] == "Progress is not being saved";
    EXPECT_TRUE(notice) << "the player is not told";
}

INSTANTIATE_TEST_SUITE_P(Robustness, UnusableSaveLocation, ::testing::ValuesIn(kUnusableLocations),
                         [](const ::testing::TestParamInfo<UnusableLocation>& param) {
                             return std::string(param.param.name);
                         });

// Sets or clears the file system's immutable flag (chattr +i), which stops root too; false
// where the file system or the process's capabilities do not allow it.
bool SetImmutable(const fs::path& file, bool on) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

// A save file that cannot be written, for root too: the game plays on its level, says progress
// is not kept, and the file keeps what it held. (The store's own test covers the read-only open
// where the flag is not available.)
TEST(ReadOnlySaveFile, IsPlayedOnAndReportedAsNotSaved) {
    const scenario::SaveDir save({{keys::LevelNow, 2}});
    const fs::path file = engine::Store::FileIn(save.dir());
    if (!SetImmutable(file, true))
        GTEST_SKIP() << "the immutable flag cannot be set here";
    ::testing::internal::CaptureStderr();
    const scenario::RunResult run = PlayOn(save.dir(), kWinAndGoOn);
    const std::string message = ::testing::internal::GetCapturedStderr();
    SetImmutable(file, false);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(message, HasSubstr("is read-only; playing on its progress"));
    const auto levels = run.lines.Of("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()["level"], 2) << "the saved level is played";
    for (const auto& flush : run.lines.Of("flush"))
        EXPECT_EQ(flush["ok"], false);
    ASSERT_THAT(run.lines.Of("end"), SizeIs(1));
    EXPECT_EQ(run.lines.Of("end")[0]["saved"], false);
    bool notice = false;
    for (const auto& text : run.lines.Of("text"))
        notice = notice || text["text"] == "Progress is not being saved";
    EXPECT_TRUE(notice) << "the player is not told";
    EXPECT_EQ(save.Open()->GetInt(keys::LevelNow, -1), 2) << "the file keeps its level";
}

// A second copy of the game on the same saves plays on them but never writes them: the first
// copy's progress is what stays, and the second says so and ends with status 1.
TEST(SecondCopyOfTheGame, PlaysOnTheSavesWithoutWritingThem) {
    const scenario::SaveDir save({{keys::LevelNow, 2}});
    const auto first = engine::Store::Open(engine::Store::FileIn(save.dir()));
    ::testing::internal::CaptureStderr();
    const scenario::RunResult run = PlayOn(save.dir(), kWinAndGoOn);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(message, HasSubstr("another copy of the game is using the saves"));
    const auto levels = run.lines.Of("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()["level"], 2) << "the saves are read";
    EXPECT_EQ(run.lines.Of("end").at(0)["saved"], false);
    EXPECT_EQ(first->GetInt(keys::LevelNow, -1), 2);
    first->SetInt(keys::LevelNow, 7);
    EXPECT_TRUE(first->Flush()) << "the first copy still writes";
}

} // namespace

namespace {

// A recording keeps the progress it started on, a million-piece map with it; its replay reads
// that map as the game does: not a map, a new one drawn, the same as in the recorded run.
TEST(OddSavedValues, AMapOfAMillionPiecesInARecordingReplaysTheSame) {
    const scenario::SaveDir save({{keys::LevelNow, 2}, {keys::OldMap, ManyPieces(1000000)}});
    const game::testing::TempDir out;
    const fs::path recording = out.path() / "run.skyrec";
    const scenario::ScriptFile script("wait 0.5\n");
    app::AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.saveDir = save.dir();
    options.scriptFile = script.path();
    options.recordFile = recording;
    ::testing::internal::CaptureStderr();
    const scenario::RunResult recorded = scenario::RunRunner(options);
    app::AppOptions replay;
    replay.headless = true;
    replay.replayFile = recording;
    const scenario::RunResult replayed = scenario::RunRunner(replay);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    ASSERT_THAT(replayed.lines.Of("level"), SizeIs(1));
    EXPECT_EQ(replayed.lines.Of("level")[0]["rebuilt"], false);
    EXPECT_EQ(replayed.lines.Of("level")[0]["pieces"], recorded.lines.Of("level").at(0)["pieces"]);
}

} // namespace
