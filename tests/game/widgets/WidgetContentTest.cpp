/*
 * Damages game content one field at a time and checks that loading or building it fails with a
 * message giving the file, the JSON path and what is wrong there. Cases() pairs a JSON Patch with
 * the start of the expected message, and both are built from the same path. The parameterized test
 * applies the patch to a new pack, and Error() turns the outcome into text to compare.
 */
#include "../content/ContentPack.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/content/Content.h"
#include "game/content/JsonReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using game::ContentError;
using game::testing::ContentPack;
using ::testing::StartsWith;

// The JSON pointer of a root object of the shipped ui.json, by name, so that a case keeps
// naming its widget when objects are added before it.
std::string UiObject(const std::string& name) {
    std::ifstream in(game::testing::ShippedContent() / "ui.json");
    std::stringstream text;
    text << in.rdbuf();
    const game::Json ui = game::Json::parse(text.str());
    // The first object with the name wins. A match at index 4 gives "/objects/4", to which callers
    // append "/components" and deeper steps.
    for (std::size_t i = 0; i < ui["objects"].size(); ++i)
        if (ui["objects"][i]["name"] == name)
            return "/objects/" + std::to_string(i);
    ADD_FAILURE() << "no UI object " << name;
    return "";
}

// What loading, then building, the pack says; "(built)" when both went through.
std::string Error(const ContentPack& pack) {
    // Only ContentError becomes text; another exception type leaves this function and fails the
    // test. The platform is attached to the scene before BuildScene runs.
    try {
        const game::Content content = game::LoadContent(pack.dir());
        engine::Scene scene;
        engine::HeadlessPlatform platform(scene);
        game::BuildScene(scene, content);
    } catch (const ContentError& e) {
        return e.what();
    }
    // No expected message starts like this, so a patch that breaks nothing fails its case.
    return "(built)";
}

// The name becomes the last part of the test's name, so it must be unique and hold only letters,
// digits or underscores. The message is a prefix, not the whole text.
struct BrokenWidget {
    const char* name;
    const char* file;
    std::string patch;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenWidget; a failing case then prints its name.
void PrintTo(const BrokenWidget& b, std::ostream* os) {
    *os << b.name;
}

// The value goes in as raw JSON, so a string must bring its own quotes: "-1" is a number, while
// R"("top")" is a string. JSON Patch requires the target of a replace to exist.
std::string Replace(const std::string& path, const std::string& value) {
    return R"([{"op": "replace", "path": ")" + path + R"(", "value": )" + value + "}]";
}
std::string Remove(const std::string& path) {
    return R"([{"op": "remove", "path": ")" + path + R"("}])";
}
// On an object member, add creates the field or overwrites it, but the parent must already exist.
std::string Add(const std::string& path, const std::string& value) {
    return R"([{"op": "add", "path": ")" + path + R"(", "value": )" + value + "}]";
}

// These indices are fixed, unlike the paths from UiObject: an object placed ahead of the first one
// in the world, or of its first child, means updating this path.
const std::string kEdge = "/world/0/children/0/components/marginSprites";

std::vector<BrokenWidget> Cases() {
    const std::string sound = UiObject("SoundButton") + "/components";
    const std::string hand = UiObject("tapHint") + "/children/0/components";
    const std::string menu = UiObject("pauseMenu") + "/components";
    // A relative target such as "UIRoot/nothing" is reported with a leading slash in the listBoxes
    // cases, while boxPause reports "boxGone" as written. The height bar case needs two
    // operations, since it removes both size and anchor.
    return {
        {"UnknownMargin", "game.json", Replace(kEdge + "/margin", R"("top")"),
         "game.json: " + kEdge +
             "/margin: unknown margin \"top\" (expected left, right or middle)"},
        {"MarginMissing", "game.json", Remove(kEdge + "/margin"),
         "game.json: " + kEdge + ": missing field 'margin'"},
        {"ScaleWithFields", "game.json", Add("/world/2/components/scaleSprites/by", "2"),
         "game.json: /world/2/components/scaleSprites/by: unknown field"},
        {"MarginOnTheUi", "ui.json", Add(sound + "/marginSprites", R"({"margin": "left"})"),
         "ui.json: " + sound + "/marginSprites: unknown field"},
        {"ToggleSpriteUnknown", "ui.json", Replace(sound + "/buttonAudio/audioOff", R"("mute")"),
         "ui.json: " + sound + "/buttonAudio/audioOff: no sprite named \"mute\" in sprites.json"},
        {"ToggleWithoutImage", "ui.json", Remove(sound + "/image"),
         "ui.json: " + sound + "/buttonAudio: expected an image on this object"},
        {"FlipBookEmpty", "ui.json", Replace(hand + "/playListSprites/listSprite", "[]"),
         "ui.json: " + hand + "/playListSprites/listSprite: expected at least one sprite id"},
        {"FlipBookNegativeFrames", "ui.json", Replace(hand + "/playListSprites/maxFrame", "-1"),
         "ui.json: " + hand + "/playListSprites/maxFrame: expected a whole number from 0"},
        {"PauseBoxNotThere", "ui.json", Replace(menu + "/pauseMenu/boxPause", R"("boxGone")"),
         "ui.json: " + menu + "/pauseMenu/boxPause: no object at \"boxGone\""},
        {"HintBoxNotThere", "ui.json",
         Replace(UiObject("tapHint") + "/components/tapHint/listBoxes/0", R"("UIRoot/nothing")"),
         "ui.json: " + UiObject("tapHint") +
             "/components/tapHint/listBoxes: no object at \"/UIRoot/nothing\""},
        {"LevelTextWithoutItsNumber", "ui.json",
         Replace(UiObject("levelLabel") + "/components/levelLabel/text", R"("Level")"),
         "ui.json: " + UiObject("levelLabel") +
             "/components/levelLabel/text: expected \"{level}\" in the text"},
        {"LevelLabelOnAnImage", "ui.json",
         Replace(UiObject("levelLabel") + "/components/levelLabel/hud", R"("Hud")"),
         "ui.json: " + UiObject("levelLabel") +
             "/components/levelLabel/hud: expected a text on \"Hud\""},
        {"HeightBarWithoutABar", "ui.json",
         R"([{"op": "remove", "path": ")" + UiObject("heightBar") +
             R"(/size"}, {"op": "remove", "path": ")" + UiObject("heightBar") + R"(/anchor"}])",
         "ui.json: " + UiObject("heightBar") + "/components/heightBar: expected a size"},
        {"ShadeOfNoBox", "ui.json",
         Replace(UiObject("winShade") + "/components/boxShade/listBoxes/0", R"("UIRoot/nothing")"),
         "ui.json: " + UiObject("winShade") +
             "/components/boxShade/listBoxes: no object at \"/UIRoot/nothing\""},
    };
}

class BrokenWidgets : public testing::TestWithParam<BrokenWidget> {};

TEST_P(BrokenWidgets, FailWithFileAndPathAndWhatWasExpected) {
    const BrokenWidget& b = GetParam();
    ContentPack pack;
    pack.Patch(b.file, b.patch);
    // Matching the prefix lets a message carry further detail after the part a case spells out.
    EXPECT_THAT(Error(pack), StartsWith(b.message));
}

// The generator replaces the default numeric suffix, so a case can be filtered by name, as in a
// test ending in "/UnknownMargin".
INSTANTIATE_TEST_SUITE_P(Content, BrokenWidgets, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BrokenWidget>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
