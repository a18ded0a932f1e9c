// Content packs broken in the ways the loader's own table (tests/game/content) does not reach:
// bytes that are not JSON text, documents of the wrong shape, files that are folders, nesting
// and repeats that a recursive reader or a level build could choke on. Each goes through the
// run as the command line starts it: status 2, one message naming the file and the place, and
// the save folder untouched.
#include "../content/ContentPack.h"
#include "../scenarios/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

using game::testing::ContentPack;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each row pairs a way to break a content pack with the error text the run must then print. The
// helpers below build JSON text and wrap it into functions that write or patch a file, and the
// table stores those functions without calling them. The parameterized test makes a fresh pack per
// row, applies the row's function to it, runs the game headless on the result and compares status,
// message and save folder, so the damage must be done before the run starts.
struct BadPack {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // A std::function, so that the capturing lambdas from Write and Patch and a lambda written out
    // in a row fit the same field.
    std::function<void(const ContentPack&)> breakIt;
    const char* message;          // the start of the message after "skyhop: "
    // Null leaves the second check out.
    const char* detail = nullptr; // and a part of what follows, where the start is long
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const BadPack& b, std::ostream* os) {
    *os << b.name;
}

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
    // Built with two loops rather than by recursion, so a depth of 100000 costs this helper no
    // stack. A depth of 2 gives {"name": "N", "children": [{"name": "N", "children": []}]}.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    // Closes as many levels as were opened, which keeps the text valid JSON: the depth must be the
    // one thing wrong with it.
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

// Three levels of `count` copies each, every copy holding the next level.
std::string NestedRepeats(int count) {
    // With a count of 1000, each B stands for itself and 1000 copies of C, so B alone makes 1000 *
    // (1 + 1000) = 1001000 objects. That is the number the NestedRepeatsMultiply row expects,
    // reported at children/0, which is B, and not at A.
    const std::string repeat =
        R"("repeat": {"count": )" + std::to_string(count) + R"(, "step": [0, 0]})";
    return R"({"name": "A", )" + repeat + R"(, "children": [{"name": "B", )" + repeat +
           R"(, "children": [{"name": "C", )" + repeat + "}]}]}";
}

// `lists` siblings of 1000 copies each.
std::string ManyRepeats(int lists) {
    std::string text;
    // Names run on from 'A', so up to 26 lists get capital letters. Each list stays under the
    // limit of 5000 for one object, and only their sum is too large: the list at index 19 reaches
    // exactly 20000, which is allowed, and the one at index 20 makes 21000.
    for (int i = 0; i < lists; ++i)
        text += std::string(i == 0 ? "" : ", ") + R"({"name": ")" + static_cast<char>('A' + i) +
                R"(", "repeat": {"count": 1000, "step": [0, 0]}})";
    return text;
}

// pieces.json with one piece holding these objects, and the shipped finish line.
std::string OnePiece(const std::string& objects) {
    // The objects are pasted in unescaped, so they must already be JSON objects separated by
    // commas, with no comma at the end.
    return R"({"pieces": [{"name": "coinColumn", "lenghPieces": 10, "objects": [)" + objects +
           R"(]}], "lines": [{"name": "lineEnd", "objects": [{"name": "Line", "tag": "LineWin"}]}]})";
}

// The text is moved into the lambda because the table outlives this call, while the file name is
// kept as a pointer and must be a literal. A text with a NUL byte needs a std::string of explicit
// length, or it would end at that byte.
auto Write(const char* file, std::string text) {
    return [file, text = std::move(text)](const ContentPack& pack) { pack.Write(file, text); };
}

// Both pointers are kept as they are, so pass literals. The patch is a JSON Patch list, whose
// paths count array entries from 0 and use "-" to append.
auto Patch(const char* file, const char* patch) {
    return [file, patch](const ContentPack& pack) { pack.Patch(file, patch); };
}

// Columns count from 1: in TwoDocuments the first document takes 13 characters and a space
// follows, so the second starts at column 15. Rows that patch by index or name shipped entries,
// such as /maps/1/listPieces/0, depend on the shipped content and its order. An emptied list may
// be reported in the file that refers to it, as NoPieces is in maps.json.
const BadPack kBadPacks[] = {
    // Bytes that are not JSON text.
    {"InvalidUtf8InAString",
     Write("sprites.json", "{\"sprites\": {\"co\xff\xfein\": {\"size\": [1, 1]}}}"),
     "sprites.json: line 1, column 17: invalid JSON: "},
    {"NulByte", Write("audio.json", std::string("{\"clips\": {\"music_day\"\0: 1}}", 28)),
     "audio.json: line 1, column 23: invalid JSON: "},
    {"CutOffInsideAString", Write("audio.json", "{\"clips\": {\"music_d"),
     "audio.json: line 1, column 19: invalid JSON: "},
    {"TwoDocuments", Write("audio.json", "{\"clips\": {}} {\"clips\": {}}"),
     "audio.json: line 1, column 15: invalid JSON: "},
    {"NulInsideALabel",
     Patch("maps.json",
           R"([{"op": "replace", "path": "/maps/0/mapMessage", "value": "Tap\u0000 to jump"}])"),
     "maps.json: /maps/0/mapMessage: expected a string without NUL characters (\\u0000)"},
    {"FileIsAFolder",
     [](const ContentPack& pack) {
         // The file has to go first, since create_directory fails where a regular file has the
         // same name. The message holds the pack's own path in the middle, hence its two parts in
         // this row.
         pack.Remove("maps.json");
         std::filesystem::create_directory(pack.dir() / "maps.json");
     },
     "maps.json: cannot be read (expected a file at ", "maps.json, not a folder)"},

    // Documents of the wrong shape.
    {"DocumentIsAList", Write("sprites.json", "[]"), "sprites.json: /: expected an object"},
    {"DocumentIsANumber", Write("clips.json", "42"),
     "clips.json: /: expected an object of clip names to clips"},
    {"DocumentIsNull", Write("game.json", "null"), "game.json: /: expected an object"},
    {"ListWhereObject",
     Patch("sprites.json", R"([{"op": "replace", "path": "/sprites", "value": []}])"),
     "sprites.json: /sprites: expected an object"},
    {"ObjectWhereList",
     Patch("pieces.json", R"([{"op": "replace", "path": "/pieces", "value": {}}])"),
     "pieces.json: /pieces: expected an array"},

    // Lists left empty.
    {"NoPieces", Patch("pieces.json", R"([{"op": "replace", "path": "/pieces", "value": []}])"),
     "maps.json: /maps/1/listPieces/0: no piece template named"},
    {"NoFinishLines", Patch("pieces.json", R"([{"op": "replace", "path": "/lines", "value": []}])"),
     "maps.json: /maps/1/lineEnd: no finish line template named"},
    {"NoSprites", Write("sprites.json", R"({"sprites": {}})"),
     "pieces.json: /pieces/0/objects/0/components/sprite/sprite: no sprite named \"coin\" in "
     "sprites.json"},
    {"NoWorld", Patch("game.json", R"([{"op": "replace", "path": "/world", "value": []}])"),
     "game.json: /hub/containMap: no object at \"Maps\""},
    {"NoUi", Patch("ui.json", R"([{"op": "replace", "path": "/objects", "value": []}])"),
     "game.json: /hub/panelScore: no object at \"UIRoot/panelScore\""},
    {"NoMusic",
     Patch("game.json", R"([{"op": "replace", "path": "/hub/listBGMusic", "value": []}])"),
     "game.json: /hub/listBGMusic: expected at least one entry"},

    // Numbers at and past their limits.
    {"RepeatOfNone",
     Patch("pieces.json",
           R"([{"op": "replace", "path": "/pieces/0/objects/0/repeat/count", "value": 0}])"),
     "pieces.json: /pieces/0/objects/0/repeat/count: expected a whole number from 1 to 1000"},
    {"RepeatBeyondItsLimit",
     Patch("pieces.json",
           R"([{"op": "replace", "path": "/pieces/0/objects/0/repeat/count", "value": 1001}])"),
     "pieces.json: /pieces/0/objects/0/repeat/count: expected a whole number from 1 to 1000"},
    {"HugeRepeatCount",
     Patch("pieces.json",
           R"([{"op": "replace", "path": "/pieces/0/objects/0/repeat/count", "value": 1e300}])"),
     "pieces.json: /pieces/0/objects/0/repeat/count: expected a whole number from 1 to 1000"},
    {"RepeatStepOutOfTheFloats",
     Patch("pieces.json", R"([{"op": "replace", "path": "/pieces/0/objects/0/repeat",
                              "value": {"count": 1000, "step": [0, 3e38]}}])"),
     "pieces.json: /pieces/0/objects/0/repeat/step: expected a step that keeps every copy within "
     "the range of a float"},
    // A map container that holds what other components use: the level reset would free it.
    {"MapsInsideTheHero",
     Patch("game.json", R"([{"op": "replace", "path": "/hub/containMap", "value": "Hero"}])"),
     "game.json: /hub/containMap: \"Hero\" is not an empty world object (expected an object with "
     "no children and no components: a level reset destroys the maps in it)"},
    {"MapsInsideTheHerosBody",
     Patch("game.json",
           R"([{"op": "replace", "path": "/hub/containMap", "value": "Hero/BodyLife"}])"),
     "game.json: /hub/containMap: \"Hero/BodyLife\" is not an empty world object"},
    {"MapsInsideTheUi",
     Patch("game.json", R"([{"op": "replace", "path": "/hub/containMap", "value": "UIRoot"}])"),
     "game.json: /hub/containMap: \"UIRoot\" is not an empty world object"},
    {"TwoAdControllers",
     Patch("game.json", R"([{"op": "add", "path": "/world/-", "value": {"name": "MoreAds",
           "components": {"adController": {"rewardAndroid": "x"}}}}])"),
     "game.json: /world/",
     "another object already has an adController (expected one in the "
     "world)"},
    {"NestedRepeatsMultiply", Write("pieces.json", OnePiece(NestedRepeats(1000))),
     "pieces.json: /pieces/0/objects/0/children/0: makes 1001000 objects with its repeats and "
     "children (expected at most 5000)"},
    {"RepeatsFillTheFile", Write("pieces.json", OnePiece(ManyRepeats(25))),
     "pieces.json: /pieces/0/objects/20: brings the file to 21000 objects with repeats and "
     "children (expected at most 20000 in one file)"},
    {"TinyNegativeSize",
     Patch("sprites.json",
           R"([{"op": "replace", "path": "/sprites/coin/size", "value": [-1e-30, 1]}])"),
     "sprites.json: /sprites/coin/size: expected a width and height from 0 to 1000000"},

    // Nesting deeper than any content needs: a clear error, not a stack overflow.
    {"DeeplyNestedObjects", Write("pieces.json", OnePiece(NestedObjects(100000))),
     "pieces.json: /pieces/0/objects/0/children/0/", ": expected at most 100 levels of nesting"},
    {"DeeplyNestedLists", Write("audio.json", std::string(200000, '[')), "audio.json: /0/0/0/",
     ": expected at most 100 levels of nesting"},
};

class BadContentRun : public ::testing::TestWithParam<BadPack> {};

// Pack, save folder and options are all local, so no row sees another's damage.
TEST_P(BadContentRun, StopsWithStatus2NamingTheFileAndPlace) {
    const BadPack& b = GetParam();
    const ContentPack pack;
    b.breakIt(pack);
    const game::testing::TempDir save;
    app::AppOptions options;
    options.headless = true;
    options.contentDir = pack.dir();
    // A subfolder that the test itself does not create, so its mere existence after the run shows
    // that something was written.
    options.saveDir = save.path() / "save";
    options.seconds = 1;
    const scenario::RunResult run = scenario::RunRunner(options);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_THAT(run.err, StartsWith(std::string("skyhop: ") + b.message));
    // HasSubstr makes a std::string of its argument, which must not be null.
    if (b.detail) {
        EXPECT_THAT(run.err, HasSubstr(b.detail));
    }
    // The first newline must also be the last character, which rules out a second line as well as
    // a missing line end.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_FALSE(std::filesystem::exists(options.saveDir)) << "bad content touched the save";
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadContentRun, ::testing::ValuesIn(kBadPacks),
                         [](const ::testing::TestParamInfo<BadPack>& param) {
                             // Names the test after its row instead of its index, so adding or
                             // moving rows does not rename the others.
                             return std::string(param.param.name);
                         });

} // namespace
