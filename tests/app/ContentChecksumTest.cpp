/*
 * Pins the 64-bit FNV-1a hash to known values, then checks the checksum of a content folder: equal
 * for equal copies, different after a small edit, an exception for a missing folder. The edits are
 * table rows whose function gets the folder of a fresh ContentCopy and changes it between two
 * checksum calls, so no edit reaches the shipped files or another row.
 */
#include "RunnerTools.h"

#include "app/ContentChecksum.h"
#include "app/Fnv1a64.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using runner_test::ContentCopy;
using runner_test::WriteText;

TEST(Fnv1a64, MatchesTheReferenceValues) {
    // From the FNV reference: the empty text is the offset basis.
    app::Fnv1a64 empty;
    EXPECT_EQ(empty.value(), 0xcbf29ce484222325ULL);
    app::Fnv1a64 a;
    a.Add("a");
    EXPECT_EQ(a.value(), 0xaf63dc4c8601ec8cULL);
    // Two Adds must give the hash of "foobar" in one piece: the state carries over and the
    // boundary leaves no mark.
    app::Fnv1a64 foobar;
    foobar.Add("foo");
    foobar.Add("bar");
    EXPECT_EQ(foobar.value(), 0x85944171f73967e8ULL);
}

TEST(ContentChecksum, IsTheSameForTheSameFilesAnywhere) {
    const ContentCopy one;
    const ContentCopy two;
    const std::string sum = app::ContentChecksum(one.dir());
    // The recording reader takes a content line only as 16 hex digits in lower case, so a sum
    // without leading zeros would be refused there.
    EXPECT_EQ(sum.size(), 16u);
    EXPECT_EQ(sum.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(app::ContentChecksum(two.dir()), sum);
    EXPECT_EQ(app::ContentChecksum(app::ShippedContentDir()), sum);
}

struct Change {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

class ContentChanges : public ::testing::TestWithParam<Change> {};

TEST_P(ContentChanges, ChangeTheChecksum) {
    const ContentCopy content;
    const std::string before = app::ContentChecksum(content.dir());
    GetParam().apply(content.dir());
    EXPECT_NE(app::ContentChecksum(content.dir()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContentChanges,
    ::testing::Values(
        Change{"oneByte",
               [](const fs::path& dir) {
                   std::string text = runner_test::ReadText(dir / "maps.json");
                   // The file keeps its length and its name, so only its bytes can give the change
                   // away. maps.json must hold a 4 for this to work.
                   text[text.find('4')] = '5';
                   WriteText(dir / "maps.json", text);
               }},
        Change{"aRename",
               [](const fs::path& dir) { fs::rename(dir / "ui.json", dir / "ux.json"); }},
        Change{"anEmptyFileAdded", [](const fs::path& dir) { WriteText(dir / "notes.txt", ""); }},
        Change{"aFileInAFolder",
               [](const fs::path& dir) {
                   // A checksum over the files of the top folder alone would miss this one.
                   fs::create_directory(dir / "extra");
                   WriteText(dir / "extra" / "a.json", "{}");
               }},
        // Bytes moved from the end of one file to the start of the next keep their order.
        Change{"bytesMovedAcrossFiles",
               [](const fs::path& dir) {
                   // With "ab" and "cd" turned into "a" and "bcd", the joined bytes are "abcd"
                   // both times, so the checksum must also depend on where each file ends.
                   std::string audio = runner_test::ReadText(dir / "audio.json");
                   const std::string clips = runner_test::ReadText(dir / "clips.json");
                   const char last = audio.back();
                   audio.pop_back();
                   WriteText(dir / "audio.json", audio);
                   WriteText(dir / "clips.json", std::string(1, last) + clips);
               }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ContentChecksum, AFolderThatIsNotThereIsAnError) {
    // An error, not the sum of no files, which would pass for a real checksum.
    EXPECT_THROW(app::ContentChecksum("/nonexistent/content"), app::ChecksumError);
}

} // namespace
