/*
 * Checks the shipped building content in two ways. The first tests build the real scene on a save
 * held in memory, inspect the costs of locations and elements, and make a purchase through the
 * same buttons a player uses. The others change one place in ui.json, then load and build the
 * result, and compare the error with the expected file, path and reason. Paths into ui.json start
 * from the building tab, which is looked up by name.
 */
#include "../content/ContentPack.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRoot.h"
#include "game/content/Content.h"
#include "game/content/ContentError.h"
#include "game/content/SceneSetup.h"
#include "game/flow/GameManager.h"
#include "game/meta/BuildingElements.h"
#include "game/meta/BuildingLocations.h"
#include "game/meta/BuildingManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::ContentError;
using game::testing::ContentPack;
using game::testing::MemoryStore;
using game::testing::SavedValue;
using ::testing::StartsWith;

// A static local loads the content on first use and shares it, unchanged, between the tests that
// need it.
const game::Content& Shipped() {
    static const game::Content content = game::LoadContent(game::testing::ShippedContent());
    return content;
}

// The shipped content on a save of its own, its hub woken by a first frame.
struct ShippedBuildings {
    explicit ShippedBuildings(const std::vector<std::pair<std::string, SavedValue>>& saved = {})
        : platform(scene), ui(scene.System<engine::UIInput>()) {
        built = game::SetUpScene(scene, Shipped(), {3, MemoryStore(saved)});
        platform.RunFrame();
    }
    game::BuildingManager& manager() const { return *built.hub->myBuilding; }

    // The scene must stay the first member: platform and ui are initialised from it in declaration
    // order, and it has to outlive them.
    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::UIInput& ui;
    game::BuiltScene built;
};

TEST(ShippedBuildings, FiveLocationsOfThreeToFiveElementsOfThreeToFiveLevelsThatCostMore) {
    ShippedBuildings game;
    ASSERT_TRUE(game.built.hub->myBuilding);
    const auto& locations = game.manager().listLocations;
    ASSERT_GE(locations.size(), 5u);
    // Total cost of the location before. Starting from 0 makes the first location cost something
    // too, and the strict comparison rejects two locations of equal total.
    double before = 0;
    std::set<std::string> names;
    for (const game::BuildingLocations* location : locations) {
        SCOPED_TRACE(location->sceneObject().name());
        EXPECT_GE(location->listElements.size(), 3u);
        EXPECT_LE(location->listElements.size(), 5u);
        double total = 0;
        for (const game::BuildingElements* element : location->listElements) {
            // The set spans all locations, because the name is part of the key under which an
            // element's level is saved: two elements of one name would share their progress.
            EXPECT_TRUE(names.insert(element->nameElement).second) << element->nameElement;
            EXPECT_GE(element->listLevel.size(), 3u);
            EXPECT_LE(element->listLevel.size(), 5u);
            for (std::size_t k = 0; k < element->listLevel.size(); ++k) {
                total += element->listLevel[k].cost;
                if (k > 0) {
                    EXPECT_GT(element->listLevel[k].cost, element->listLevel[k - 1].cost)
                        << element->nameElement << " level " << k;
                }
            }
        }
        EXPECT_GT(total, before);
        before = total;
    }
}

// The level score screen's Build tab opens the screen, and a purchase goes through to the end
// of its effect, with the finish sound.
TEST(ShippedBuildings, TheBuildTabOpensTheScreenWhereTheBalanceBuys) {
    ShippedBuildings game({{"TotalScore", 2000.0f}});
    game.built.hub->ShowLevelScore();
    game.platform.RunFor(0.5);
    ASSERT_TRUE(game.ui.Click("ButBuildTab"));
    ASSERT_TRUE(game.built.hub->buildingTab->IsActiveSelf());
    // Nine characters cover the fixed words and the space after them; the amount is left out of
    // the comparison.
    EXPECT_EQ(game.manager().textTotalMoney->text.substr(0, 9), "You have ");
    ASSERT_TRUE(game.ui.Click("ButtonBuild"));

    game::BuildingElements& first = *game.manager().listLocations[0]->listElements[0];
    // Read before the tap, which takes the cost from the same field.
    const double balance = game.built.hub->totalScore;
    const float cost = first.listLevel[0].cost;
    // A precondition of the purchase: if the shipped first cost rose above the balance, the test
    // would stop here with a clear reason.
    ASSERT_LE(cost, balance);
    ASSERT_TRUE(first.butUpgrade->Tap());
    EXPECT_EQ(game.built.hub->totalScore, balance - cost);
    EXPECT_TRUE(first.listLevel[0].display->IsActiveSelf());
    game.platform.RunFor(1.0);
    auto* sound = first.effectBuilding->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(sound && sound->clip());
    EXPECT_EQ(sound->clip()->id, "sfx_finish_build");
    EXPECT_TRUE(sound->isPlaying());
    // The effect outlasts its sound, then goes.
    game.platform.RunFor(1.5);
    EXPECT_FALSE(first.effectBuilding->IsActiveSelf());

    ASSERT_TRUE(game.ui.Click("ButScoreTab"));
    EXPECT_FALSE(game.built.hub->buildingTab->IsActiveSelf());
}

// The JSON pointer of the building tab in the shipped ui.json.
std::string Tab() {
    std::ifstream in(game::testing::ShippedContent() / "ui.json");
    std::stringstream text;
    text << in.rdbuf();
    // Finding the index by name keeps the patches and expected messages right when objects are
    // added or reordered in ui.json.
    const game::Json ui = game::Json::parse(text.str());
    for (std::size_t i = 0; i < ui["objects"].size(); ++i)
        if (ui["objects"][i]["name"] == "buildingTab")
            return "/objects/" + std::to_string(i);
    ADD_FAILURE() << "no buildingTab";
    return "";
}

// Returns the message of the first content error, whether loading or building raises it. Content
// that gets through both gives "(built)", which matches none of the expected messages, so a
// missing check shows up as a failed comparison. Exceptions of other types are not caught and fail
// the test.
std::string Error(const ContentPack& pack) {
    try {
        const game::Content content = game::LoadContent(pack.dir());
        engine::Scene scene;
        engine::HeadlessPlatform platform(scene);
        game::BuildScene(scene, content);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(built)";
}

// The message is compared as a beginning, so it may stop before details that follow, as "no object
// at" does.
struct Broken {
    const char* name;
    std::string patch;
    std::string message;
};

// GoogleTest finds this overload by its argument type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.name;
}

// The value is pasted in as JSON text, so a string must bring its own quotes: R"("Back")" sets a
// string, while [] and -5 go in as they are.
std::string Replace(const std::string& path, const std::string& value) {
    return R"([{"op": "replace", "path": ")" + path + R"(", "value": )" + value + "}]";
}
std::string Remove(const std::string& path) {
    return R"([{"op": "remove", "path": ")" + path + R"("}])";
}

// The paths below are built from child positions, each extending the one before. Reordering the
// children of the tab in ui.json means changing these numbers, since only the tab itself is found
// by name.
std::vector<Broken> Cases() {
    const std::string tab = Tab();
    const std::string manager = tab + "/components/buildingManager";
    const std::string farm = tab + "/children/1/children/0";
    const std::string barnRow = farm + "/children/2/children/0";
    const std::string barn = barnRow + "/components/buildingElements";
    const std::string silo = farm + "/children/2/children/1/components/buildingElements";
    const std::string barnLook = farm + "/children/1/children/0";
    // The reported path is that of the field that refers to the broken part, which need not be the
    // place that was patched. Changing the op of a button is reported at butUpgrade, and removing
    // the Hide state at the display of level 0. For a repeated name, the second element, the silo,
    // is the one reported.
    return {
        {"NoLocation", Replace(manager + "/listLocations", "[]"),
         "ui.json: " + manager + "/listLocations: expected at least one location"},
        {"LocationNotThere", Replace(manager + "/listLocations/0", R"("Locations/Nowhere")"),
         "ui.json: " + tab + "/components/buildingManager/listLocations/0: no object at"},
        {"NextBoundElsewhere", Replace(manager + "/butNext", R"("Back")"),
         "ui.json: " + tab +
             "/components/buildingManager/butNext: expected a button bound to "
             "ButtonNext"},
        {"SameName", Replace(silo + "/nameElement", R"("FarmBarn")"),
         "ui.json: " + farm +
             "/children/2/children/1/components/buildingElements/nameElement: "
             "another element is named \"FarmBarn\""},
        {"NegativeCost", Replace(barn + "/listLevel/0/cost", "-5"),
         "ui.json: " + barn + "/listLevel/0/cost: expected a number from 0"},
        {"NoLevels", Replace(barn + "/listLevel", "[]"),
         "ui.json: " + barn + "/listLevel: expected 1 to 100 levels"},
        {"UpgradeBoundElsewhere",
         Replace(barnRow + "/children/2/components/button/op", R"("ButtonClose")"),
         "ui.json: " + barnRow +
             "/components/buildingElements/butUpgrade: expected a button "
             "bound to ButtonUpgrade"},
        {"DisplayWithoutHide", Remove(barnLook + "/children/1/components/clipPlayer/states/Hide"),
         "ui.json: " + barnRow +
             "/components/buildingElements/listLevel/0/display: expected a "
             "clip player with the states Idle, Show and Hide"},
        {"IconWithoutMark", Remove(barnRow + "/children/1/children/0/children"),
         "ui.json: " + barnRow +
             "/components/buildingElements/listLevel/0/icon: expected an "
             "image with a child"},
    };
}

class BrokenBuildings : public testing::TestWithParam<Broken> {};

TEST_P(BrokenBuildings, FailWithFileAndPathAndWhatWasExpected) {
    ContentPack pack;
    pack.Patch("ui.json", GetParam().patch);
    EXPECT_THAT(Error(pack), StartsWith(GetParam().message));
}

// GoogleTest evaluates the cases when it registers the suite, so ui.json is read then and not
// inside a test body.
INSTANTIATE_TEST_SUITE_P(Content, BrokenBuildings, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Broken>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
