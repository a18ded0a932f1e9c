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

} // namespace
