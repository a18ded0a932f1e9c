#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using engine::Scene;

// What the runner's trace sees: traced boxes shown and hidden, texts set, progress saved.
TEST(EventLog, ReportsTracedObjectsTextsAndSavedProgress) {
    Scene scene;
    std::vector<std::string> lines;
    const int id = scene.events.Listen([&](const std::string& ev, const nlohmann::json& f) {
        lines.push_back(ev + " " + f.dump());
    });
    auto& box = scene.CreateObject("boxMessage");
    box.traceActive = true;
    scene.CreateObject("coin").SetActive(false); // not traced
    box.SetActive(false);
    box.SetActive(false); // no change, no line
    box.SetActive(true);
    box.AddComponent<engine::Text>().SetText("Lets try that again!");
    auto& prefs = scene.System<engine::Prefs>();
    prefs.SetInt("MyKey", 4);
    prefs.DeleteKey("OldMap");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.GetInt("MyKey", 5), 4);

    const std::vector<std::string> expected{
        R"(hidden {"object":"boxMessage","path":"boxMessage"})",
        R"(shown {"object":"boxMessage","path":"boxMessage"})",
        R"(text {"object":"boxMessage","path":"boxMessage","text":"Lets try that again!"})",
        R"(save {"key":"MyKey","value":4})",
        R"(delete {"key":"OldMap"})",
        R"(flush {"ok":true})",
    };
    EXPECT_EQ(lines, expected);

    scene.events.Unlisten(id);
    box.SetActive(false);
    EXPECT_EQ(lines.size(), expected.size());
}

// An object's own active flag is reported only while it is watched, and a box, which has its
// shown and hidden lines, gets no second line.
TEST(EventLog, ReportsTheActiveFlagOfWatchedObjectsOnly) {
    Scene scene;
    std::vector<std::string> lines;
    scene.events.Listen([&](const std::string& ev, const nlohmann::json& f) {
        lines.push_back(ev + " " + f.dump());
    });
    auto& hero = scene.CreateObject("hero");
    auto& fuse = scene.CreateObject("fuse", &hero);
    auto& box = scene.CreateObject("box");
    box.traceActive = true;
    auto& coin = scene.CreateObject("coin");
    auto& shape = scene.CreateTemplate("fuse");
    fuse.SetActive(false); // nobody watches yet
    scene.events.WatchObjects([](const engine::SceneObject& o) { return o.name() != "coin"; });
    EXPECT_TRUE(scene.events.watchingObjects());

    fuse.SetActive(true);
    fuse.SetActive(true); // no change, no line
    box.SetActive(false);
    coin.SetActive(false);  // not watched
    shape.SetActive(false); // a template never runs
    hero.SetActive(false);

    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(active {"active":true,"object":"fuse","path":"hero/fuse"})",
                         R"(hidden {"object":"box","path":"box"})",
                         R"(active {"active":false,"object":"hero","path":"hero"})",
                     }));

    scene.events.WatchObjects(nullptr);
    EXPECT_FALSE(scene.events.watchingObjects());
    hero.SetActive(true);
    EXPECT_EQ(lines.size(), 3u);
}

// A filter with nobody listening builds nothing.
TEST(EventLog, WatchesNothingWhileNobodyListens) {
    Scene scene;
    int asked = 0;
    scene.events.WatchObjects([&](const engine::SceneObject&) { return ++asked > 0; });
    EXPECT_FALSE(scene.events.watchingObjects());
    scene.CreateObject("hero").SetActive(false);
    EXPECT_EQ(asked, 0);
}

} // namespace
