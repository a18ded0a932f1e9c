/*
 * Checks how path patterns pick objects out of a scene and how a list of them becomes the filter
 * of the scene's event log. One fixture builds a small tree; its tests search it with a pattern,
 * ask whether single objects match, and install lists on its events. Pattern syntax is tested
 * apart, without a scene.
 */
#include "app/WatchList.h"

#include "app/ObjectPattern.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app::ObjectPattern;
using app::WatchList;

// UIRoot/box/{Panel/Label, Close}, hero/{body, hand}, and a template named like the box.
class WatchListFixture : public testing::Test {
protected:
    WatchListFixture() {
        auto& root = scene.CreateObject("UIRoot");
        auto& box = scene.CreateObject("box", &root);
        // The inner call makes Panel first, so Panel comes before Close among the box's children,
        // the order the search results are compared in.
        scene.CreateObject("Label", &scene.CreateObject("Panel", &box));
        scene.CreateObject("Close", &box);
        auto& hero = scene.CreateObject("hero");
        scene.CreateObject("body", &hero);
        scene.CreateObject("hand", &hero);
        // Sharing the box's name, the template would show up in the search for "box" if templates
        // were searched too.
        scene.CreateTemplate("box");
    }

    std::vector<std::string> Found(const std::string& pattern) const {
        std::vector<std::string> paths;
        // Before C++23 the temporary pattern is gone once the loop starts, so what Find returns
        // must not refer into it.
        for (const engine::SceneObject* o : ObjectPattern(pattern).Find(scene))
            paths.push_back(o->Path());
        return paths;
    }

    engine::Scene scene;
};

using Paths = std::vector<std::string>;

TEST_F(WatchListFixture, APatternNamesObjectsByPathWithStarsForAnyName) {
    EXPECT_EQ(Found("UIRoot/box"), Paths{"UIRoot/box"});
    // A star stands for exactly one level: Label, one step below Panel, is not found.
    EXPECT_EQ(Found("UIRoot/box/*"), (Paths{"UIRoot/box/Panel", "UIRoot/box/Close"}));
    EXPECT_EQ(Found("*/*/Panel/Label"), Paths{"UIRoot/box/Panel/Label"});
    EXPECT_EQ(Found("*"), (Paths{"UIRoot", "hero"}));
    EXPECT_EQ(Found("box"), Paths{}); // not a root: a path starts at one
    EXPECT_EQ(Found("hero/body/*"), Paths{});

    const ObjectPattern children("hero/*");
    EXPECT_TRUE(children.Matches(*scene.Find("hero")->FindPath("hand")));
    EXPECT_FALSE(children.Matches(*scene.Find("hero")));
    EXPECT_FALSE(children.Matches(*scene.Find("UIRoot")->FindPath("box/Panel")));
}

TEST(ObjectPattern, BadPatternsSayWhatIsWrong) {
    // Problem and the constructor must agree: each text that gets a message here also makes the
    // constructor throw.
    for (const auto& [text, problem] : std::vector<std::pair<std::string, std::string>>{
             {"", "an empty path"},
             {"/hero", "an empty name between '/'s"},
             {"hero/", "an empty name between '/'s"},
             {"UIRoot//box", "an empty name between '/'s"},
             {"UIRoot/box*", "'*' stands for a whole name, not part of one"},
             {"**", "'*' stands for a whole name, not part of one"},
         }) {
        EXPECT_EQ(ObjectPattern::Problem(text), problem) << text;
        EXPECT_THROW(ObjectPattern{text}, std::invalid_argument) << text;
    }
    // A space within a name is allowed.
    EXPECT_EQ(ObjectPattern::Problem("UIRoot/Big Cloud/*"), "");
}

TEST_F(WatchListFixture, AListWatchesWhatAnyOfItsPatternsNamesOrAll) {
    const WatchList list({"hero/*", "UIRoot/box"});
    EXPECT_TRUE(list.Matches(*scene.Find("hero")->FindPath("body")));
    EXPECT_TRUE(list.Matches(*scene.Find("UIRoot")->FindPath("box")));
    // Naming the box does not take in its children.
    EXPECT_FALSE(list.Matches(*scene.Find("UIRoot")->FindPath("box/Close")));
    EXPECT_TRUE(WatchList({WatchList::kAll}).Matches(*scene.Find("UIRoot")->FindPath("box/Close")));
    EXPECT_TRUE(WatchList({}).empty());
    EXPECT_EQ(WatchList::Problem("all"), "");
    EXPECT_EQ(WatchList::Problem("hero//x"), "an empty name between '/'s");
}

// The list goes on the scene's event log, and an empty one takes every filter off.
TEST_F(WatchListFixture, InstallingSetsTheScenesFilter) {
    scene.events.Listen([](const std::string&, const nlohmann::json&) {});
    // The list is a temporary, destroyed at the end of this statement, so the filter has to keep
    // working without it.
    WatchList({"hero"}).Install(scene);
    EXPECT_TRUE(scene.events.Watches(*scene.Find("hero")));
    EXPECT_FALSE(scene.events.Watches(*scene.Find("UIRoot")));
    WatchList({}).Install(scene);
    EXPECT_FALSE(scene.events.watchingObjects());
}

} // namespace
