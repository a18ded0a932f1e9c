/*
 * Builds small scenes and checks which items DrawList::Build lists, in what order and with what
 * placement. A shared fixture owns one scene and one list; a test adds sprites and texts, calls
 * Build, then compares the names in list order with the expected ones. Build reads the scene at
 * the moment it is called, so a change made afterwards shows up only after another Build. Passing
 * a camera to Build also culls sprites against its view, while texts stay listed.
 */
#include "engine/render/DrawList.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DrawList;
using engine::Scene;
using engine::SceneObject;
using engine::Sprite;
using engine::SpriteCatalog;
using engine::SpriteRenderer;
using engine::Text;
using engine::Vec3;
using Names = std::vector<std::string>;

class DrawListFixture : public testing::Test {
protected:
    // Half a unit to each side of the object's position; the culling numbers further down rest on
    // this size.
    DrawListFixture() { scene.System<SpriteCatalog>().Define("square", Sprite{{1, 1}}); }

    // The object gets its parent first and its position after, so z is a world depth even under a
    // moved parent. Tests keep the returned reference while they add more objects, so a component
    // has to stay at its address.
    SpriteRenderer& Add(const std::string& name, int order, float z,
                        SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.transform().SetPosition({0, 0, z});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = "square";
        r.sortingOrder = order;
        return r;
    }

    Text& AddText(const std::string& name, SceneObject* parent = nullptr) {
        auto& text = scene.CreateObject(name, parent).AddComponent<Text>();
        text.text = name;
        return text;
    }

    // Each item by its object's name; texts are marked so a name cannot pass for the other.
    Names Drawn() {
        // An item has either a text or a renderer, so the text pointer decides which of the two
        // may be followed.
        Names names;
        for (const DrawList::Item& item : list.items())
            names.push_back(item.text ? "text " + item.text->sceneObject().name()
                                      : item.renderer->sceneObject().name());
        return names;
    }

    // Declared before the list, so the list, whose items point at components of this scene, is
    // destroyed first.
    Scene scene;
    DrawList list;
};

// With equal order 0, far (z 5) comes before the four at z 0 or below and near (z -5) comes last.
// Those at z 0 tie on both keys and fall back to the hierarchy: a, its child, then b.
TEST_F(DrawListFixture, SortsByOrderThenFartherZFirstThenHierarchy) {
    auto& a = Add("a", 0, 0);
    Add("front", 5, 0);
    Add("a.child", 0, 0, &a.sceneObject());
    Add("back", -1, 0);
    Add("far", 0, 5);
    Add("near", 0, -5);
    Add("b", 0, 0);
    list.Build(scene);
    EXPECT_EQ(Drawn(), (Names{"back", "far", "a", "a.child", "b", "near", "front"}));

    // Rebuilding sees the changes and forgets the last frame's list.
    a.sortingOrder = 9;
    list.Build(scene);
    EXPECT_EQ(Drawn(), (Names{"back", "far", "a.child", "b", "near", "front", "a"}));
}

TEST_F(DrawListFixture, HoldsOnlyActiveEnabledRenderers) {
    Add("shown", 0, 0);
    Add("disabled", 0, 0).SetEnabled(false);
    Add("inactive", 0, 0).sceneObject().SetActive(false);
    auto& parent = Add("hidden parent", 0, 0);
    Add("under hidden parent", 0, 0, &parent.sceneObject());
    parent.sceneObject().SetActive(false);
    // No update runs between this call and Build, so a destroyed renderer has to drop out of the
    // list at once.
    scene.Destroy(Add("destroyed", 0, 0));
    SceneObject& tmpl = scene.CreateTemplate("template");
    tmpl.AddComponent<SpriteRenderer>().sprite = "square";
    auto& unknown = Add("unknown sprite", 0, 0);
    unknown.sprite = "nowhere";

    list.Build(scene);
    EXPECT_EQ(Drawn(), (Names{"shown", "unknown sprite"}));
    EXPECT_NE(list.items()[0].sprite, nullptr);
    EXPECT_EQ(list.items()[1].sprite, nullptr) << "listed, but with nothing to draw";
}

TEST_F(DrawListFixture, ItemsCarryTheRendererAndWorldPlacement) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({1, 2, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    auto& r = Add("child", 3, 0, &parent);
    // Replaces the world position that Add set. Local (1, 0) is doubled to (2, 0), turned 90
    // degrees to (0, 2) and moved by (1, 2), which gives the expected world position (1, 4).
    r.sceneObject().transform().SetLocalPosition({1, 0, 0});
    r.color = {0.5f, 0.25f, 1, 0.75f};
    r.flipX = true;

    list.Build(scene);
    ASSERT_EQ(list.items().size(), 1u);
    const DrawList::Item& item = list.items()[0];
    EXPECT_NEAR(item.position.x, 1, 1e-4f);
    EXPECT_NEAR(item.position.y, 4, 1e-4f);
    EXPECT_NEAR(item.rotation, 90, 1e-4f);
    EXPECT_EQ(item.scale, (Vec3{2, 2, 1}));
    EXPECT_EQ(item.color, r.color);
    EXPECT_EQ(item.sortingOrder, 3);
    EXPECT_TRUE(item.flipX);
}

TEST_F(DrawListFixture, CullingKeepsSpritesThatReachIntoTheView) {
    // A 640 x 960 screen with orthographicSize 5: the view spans x in [-10/3, 10/3].
    SceneObject& cam = scene.CreateObject("camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    scene.System<engine::Screen>().SetSize(640, 960);
    struct Placed {
        const char* name;
        Vec3 position;
        float rotation;
    };
    // Half the view's width is 5 * 640 / 960 = 3.33. The sprite at 3.6 starts at 3.1 and is kept;
    // the one at 3.9 starts at 3.4 and is dropped. Turned 45 degrees, the latter reaches 0.707 to
    // each side, so it starts at 3.19 and is kept. The one at y -5.6 ends at -5.1, under the lower
    // edge at -5.
    for (const Placed& p :
         {Placed{"centre", {0, 0, 0}, 0}, Placed{"straddling", {3.6f, 0, 0}, 0},
          Placed{"outside", {3.9f, 0, 0}, 0}, Placed{"turned into view", {3.9f, 0, 0}, 45},
          Placed{"below", {0, -5.6f, 0}, 0}}) {
        auto& r = Add(p.name, 0, 0);
        r.sceneObject().transform().SetPosition(p.position);
        r.sceneObject().transform().SetLocalRotation(p.rotation);
    }
    list.Build(scene, camera);
    EXPECT_EQ(Drawn(), (Names{"centre", "straddling", "turned into view"}));
    list.Build(scene);
    EXPECT_EQ(list.items().size(), 5u);
}

TEST_F(DrawListFixture, AWorldTextSortsJustAboveTheNearestSprite) {
    // The marker and its label, as the game spawns them, between sprites of the orders around.
    Add("below", 20, 0);
    auto& marker = Add("marker", 20, 0);
    // The label takes its marker's order plus one, 21, and so ties with the sprite "above"; it
    // goes first because its marker comes earlier in the hierarchy.
    AddText("label", &marker.sceneObject());
    Add("above", 21, 0);
    // The nearest sprite wins over a farther ancestor's, even when it is disabled or its
    // component comes after the text's; with no sprite above, a text sorts at 0.
    auto& outer = Add("outer", 10, 0);
    SceneObject& middle = scene.CreateObject("middle", &outer.sceneObject());
    // The middle object has no sprite, so this text takes the outer one's order: 10 + 1 = 11.
    AddText("deep", &middle);
    SceneObject& own = scene.CreateObject("own", &middle);
    own.AddComponent<Text>().text = "own";
    auto& ownSprite = own.AddComponent<SpriteRenderer>();
    ownSprite.sprite = "square";
    ownSprite.sortingOrder = 2;
    // Switched off, the sprite is not drawn itself, yet its order 2 still puts the text beside it
    // at 3 instead of 11.
    ownSprite.SetEnabled(false);
    AddText("loose");
    Add("ground", -1, 0);

    list.Build(scene);
    EXPECT_EQ(Drawn(), (Names{"ground", "text loose", "text own", "outer", "text deep", "below",
                              "marker", "text label", "above"}));
    std::vector<int> orders;
    for (const DrawList::Item& item : list.items())
        orders.push_back(item.sortingOrder);
    EXPECT_EQ(orders, (std::vector<int>{-1, 0, 3, 10, 11, 20, 20, 21, 21}));

    // The label follows its marker's order when it changes.
    marker.sortingOrder = 30;
    list.Build(scene);
    EXPECT_EQ(Drawn().back(), "text label");
}

TEST_F(DrawListFixture, TextsUnderTheUIRootAreLeftToTheUi) {
    SceneObject& ui = scene.CreateObject("UIRoot");
    ui.AddComponent<engine::UIRoot>();
    ui.AddComponent<Text>().text = "on the uiRoot";
    // The inner call runs first and makes the panel, so the second text sits two levels below the
    // UI root.
    AddText("in the uiRoot", &AddText("panel", &ui).sceneObject());
    // A UI root that is switched off still owns its tree: its texts are hidden, not moved.
    SceneObject& off = scene.CreateObject("Off");
    off.AddComponent<engine::UIRoot>().SetEnabled(false);
    AddText("in the disabled uiRoot", &off);
    AddText("world");
    AddText("disabled").SetEnabled(false);
    AddText("inactive").sceneObject().SetActive(false);

    list.Build(scene);
    EXPECT_EQ(Drawn(), (Names{"text world"}));
}

TEST_F(DrawListFixture, TextItemsCarryTheTextAndItsWorldPlacementAndOutliveCulling) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({1, 2, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, -2, 1});
    Text& text = AddText("label", &parent);
    // The same sums as for a sprite: (1, 0) becomes (2, 0), then (0, 2), then (1, 4). The parent's
    // negative y scale has to reach the item with its sign.
    text.transform().SetLocalPosition({1, 0, 0});
    text.color = {1, 0.5f, 0, 0.25f};

    list.Build(scene);
    ASSERT_EQ(list.items().size(), 1u);
    const DrawList::Item& item = list.items()[0];
    EXPECT_EQ(item.text, &text);
    EXPECT_EQ(item.renderer, nullptr);
    EXPECT_EQ(item.sprite, nullptr);
    EXPECT_NEAR(item.position.x, 1, 1e-4f);
    EXPECT_NEAR(item.position.y, 4, 1e-4f);
    EXPECT_NEAR(item.rotation, 90, 1e-4f);
    EXPECT_EQ(item.scale, (Vec3{2, -2, 1}));
    EXPECT_EQ(item.color, text.color);

    // Far outside the camera's view a text is still listed: its reach is the backend's to know.
    SceneObject& cam = scene.CreateObject("camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    scene.System<engine::Screen>().SetSize(640, 960);
    parent.transform().SetPosition({50, 0, 0});
    list.Build(scene, camera);
    EXPECT_EQ(Drawn(), (Names{"text label"}));
}

} // namespace
