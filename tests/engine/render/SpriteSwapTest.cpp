/*
 * Checks that SetSprite on a sprite renderer or a UI image changes the sprite and reports the swap
 * as a scene event. The fixture records each event as its name and JSON text, and its watch filter
 * leaves out objects named "coin". Filtering affects the report alone, never the swap.
 */
#include "engine/render/SpriteSwap.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Scene;
using engine::SceneObject;

class SpriteSwapTest : public testing::Test {
protected:
    SpriteSwapTest() {
        // The JSON library keeps object keys sorted, so the dumped text has a fixed key order and
        // can be compared as a string.
        scene.events.Listen([&](const std::string& ev, const nlohmann::json& f) {
            lines.push_back(ev + " " + f.dump());
        });
        scene.events.WatchObjects([](const SceneObject& o) { return o.name() != "coin"; });
    }

    Scene scene;
    std::vector<std::string> lines;
};

// A sprite and an image report a swap with the sprite they had and the one they get.
TEST_F(SpriteSwapTest, SpritesAndImagesReportEachSwapOfAWatchedObject) {
    auto& bomb = scene.CreateObject("bomb").AddComponent<engine::SpriteRenderer>();
    // Assigning the field directly reports nothing; the expected lines hold only changes made
    // through SetSprite.
    bomb.sprite = "bomb";
    auto& icon = scene.CreateObject("icon").AddComponent<engine::Image>();
    auto& coin = scene.CreateObject("coin").AddComponent<engine::SpriteRenderer>();

    bomb.SetSprite("bombFrozen");
    bomb.SetSprite("bombFrozen"); // the same sprite: no swap
    icon.SetSprite("giftKey");
    coin.SetSprite("coinGold"); // not watched, but swapped all the same

    EXPECT_EQ(bomb.sprite, "bombFrozen");
    EXPECT_EQ(icon.sprite, "giftKey");
    EXPECT_EQ(coin.sprite, "coinGold");
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  R"(sprite {"from":"bomb","object":"bomb","path":"bomb","to":"bombFrozen"})",
                  R"(sprite {"from":"","object":"icon","path":"icon","to":"giftKey"})",
              }));
}

TEST_F(SpriteSwapTest, ATemplateSwapsSilently) {
    // The name passes the watch filter, so the silence comes from the object being a template.
    auto& shape = scene.CreateTemplate("bomb").AddComponent<engine::SpriteRenderer>();
    shape.SetSprite("bombFrozen");
    EXPECT_EQ(shape.sprite, "bombFrozen");
    EXPECT_TRUE(lines.empty());
}

} // namespace
