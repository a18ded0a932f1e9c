#include "engine/render/DrawList.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DrawList;
using engine::GameObject;
using engine::Scene;
using engine::Sprite;
using engine::SpriteCatalog;
using engine::SpriteRenderer;
using engine::Vec3;
using Names = std::vector<std::string>;

class DrawListFixture : public testing::Test {
protected:
    DrawListFixture() { scene.System<SpriteCatalog>().Define("square", Sprite{{1, 1}}); }

    SpriteRenderer& Add(const std::string& name, int order, float z, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.transform().SetPosition({0, 0, z});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = "square";
        r.sortingOrder = order;
        return r;
    }

    Names Drawn() {
        Names names;
        for (const DrawList::Item& item : list.items())
            names.push_back(item.renderer->gameObject().name());
        return names;
    }

    Scene scene;
    DrawList list;
};

TEST_F(DrawListFixture, SortsByOrderThenFartherZFirstThenHierarchy) {
    auto& a = Add("a", 0, 0);
    Add("front", 5, 0);
    Add("a.child", 0, 0, &a.gameObject());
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
    Add("inactive", 0, 0).gameObject().SetActive(false);
    auto& parent = Add("hidden parent", 0, 0);
    Add("under hidden parent", 0, 0, &parent.gameObject());
    parent.gameObject().SetActive(false);
    scene.Destroy(Add("destroyed", 0, 0));
    GameObject& tmpl = scene.CreateTemplate("template");
    tmpl.AddComponent<SpriteRenderer>().sprite = "square";
    auto& unknown = Add("unknown sprite", 0, 0);
    unknown.sprite = "nowhere";

    list.Build(scene);
    EXPECT_EQ(Drawn(), (Names{"shown", "unknown sprite"}));
    EXPECT_NE(list.items()[0].sprite, nullptr);
    EXPECT_EQ(list.items()[1].sprite, nullptr) << "listed, but with nothing to draw";
}

TEST_F(DrawListFixture, ItemsCarryTheRendererAndWorldPlacement) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({1, 2, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    auto& r = Add("child", 3, 0, &parent);
    r.gameObject().transform().SetLocalPosition({1, 0, 0});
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
    GameObject& cam = scene.CreateObject("camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    scene.System<engine::Screen>().SetSize(640, 960);
    struct Placed {
        const char* name;
        Vec3 position;
        float rotation;
    };
    for (const Placed& p :
         {Placed{"centre", {0, 0, 0}, 0}, Placed{"straddling", {3.6f, 0, 0}, 0},
          Placed{"outside", {3.9f, 0, 0}, 0}, Placed{"turned into view", {3.9f, 0, 0}, 45},
          Placed{"below", {0, -5.6f, 0}, 0}}) {
        auto& r = Add(p.name, 0, 0);
        r.gameObject().transform().SetPosition(p.position);
        r.gameObject().transform().SetLocalRotation(p.rotation);
    }
    list.Build(scene, camera);
    EXPECT_EQ(Drawn(), (Names{"centre", "straddling", "turned into view"}));
    list.Build(scene);
    EXPECT_EQ(list.items().size(), 5u);
}

} // namespace
