#include "engine/ui/UIRoot.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIRect.h"

#include <gtest/gtest.h>

namespace {

using engine::Scene;
using engine::SceneObject;
using engine::Screen;
using engine::UIRect;
using engine::UIRoot;
using engine::Vec2;

constexpr float kEps = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

struct ScreenCase {
    int width, height;
    float scale;
    // Where the reference area's top-left (-320, 480) and bottom-right (320, -480) corners land.
    Vec2 topLeft, bottomRight;
};

class UIRootMapping : public testing::TestWithParam<ScreenCase> {
protected:
    UIRootMapping() : uiRoot(scene.CreateObject("ui").AddComponent<UIRoot>()) {
        scene.System<Screen>().SetSize(GetParam().width, GetParam().height);
    }
    Scene scene;
    UIRoot& uiRoot;
};

TEST_P(UIRootMapping, FitsTheReferenceAreaCentred) {
    const ScreenCase& c = GetParam();
    EXPECT_NEAR(uiRoot.scaleFactor(), c.scale, 1e-5f);
    ExpectNear(uiRoot.ReferenceToScreenPoint({-320, 480}), c.topLeft, "top-left");
    ExpectNear(uiRoot.ReferenceToScreenPoint({320, -480}), c.bottomRight, "bottom-right");
    ExpectNear(uiRoot.ReferenceToScreenPoint({0, 0}),
               {0.5f * static_cast<float>(c.width), 0.5f * static_cast<float>(c.height)}, "centre");
    for (Vec2 p : {Vec2{0, 0}, Vec2{13, 7}, Vec2{static_cast<float>(c.width), 1}})
        ExpectNear(uiRoot.ReferenceToScreenPoint(uiRoot.ScreenToReferencePoint(p)), p,
                   "round trip");
}

// Narrower than 2:3 fits the width and leaves bands above and below; wider fits the height.
INSTANTIATE_TEST_SUITE_P(
    UIRoot, UIRootMapping,
    testing::Values(ScreenCase{640, 960, 1, {0, 0}, {640, 960}},
                    ScreenCase{1080, 1920, 1.6875f, {0, 150}, {1080, 1770}},
                    ScreenCase{
                        1536, 2048, 2048.0f / 960, {256.0f / 3, 0}, {1536 - 256.0f / 3, 2048}},
                    ScreenCase{1080, 2340, 1.6875f, {0, 360}, {1080, 1980}}),
    [](const testing::TestParamInfo<ScreenCase>& param) {
        return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
    });

class UIRootElements : public testing::Test {
protected:
    UIRootElements() : uiRoot(scene.CreateObject("ui").AddComponent<UIRoot>()) {
        scene.System<Screen>().SetSize(1080, 1920); // 1.6875 screen px per reference px
    }
    SceneObject& Element(Vec2 at, float w, float h, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject("element", parent ? parent : &uiRoot.sceneObject());
        o.transform().SetLocalPosition({at.x, at.y, 0});
        o.AddComponent<UIRect>(w, h);
        return o;
    }
    Scene scene;
    UIRoot& uiRoot;
};

TEST_F(UIRootElements, PlacementFollowsTheHierarchy) {
    SceneObject& panel = scene.CreateObject("panel", &uiRoot.sceneObject());
    panel.transform().SetLocalPosition({100, 0, 0});
    panel.transform().SetLocalScale({2, 2, 1});
    SceneObject& e = Element({0, -25}, 100, 50, &panel);
    e.transform().SetLocalRotation(30);

    const UIRoot::Placement p = uiRoot.PlacementOf(e);
    ExpectNear(p.center, {540 + 100 * 1.6875f, 960 + 50 * 1.6875f}, "centre");
    ExpectNear(p.size, {200 * 1.6875f, 100 * 1.6875f}, "size");
    EXPECT_NEAR(p.rotation, 30, kEps);
    ExpectNear(uiRoot.PlacementOf(panel).size, {0, 0}, "no rect, no size");
}

TEST_F(UIRootElements, ContainsHonoursTurnAndScale) {
    SceneObject& bar = Element({0, 0}, 200, 20);
    auto screen = [&](float x, float y) { return uiRoot.ReferenceToScreenPoint({x, y}); };
    EXPECT_TRUE(uiRoot.Contains(bar, screen(99, 9)));
    EXPECT_TRUE(uiRoot.Contains(bar, screen(100, -10))) << "edges belong to the rect";
    EXPECT_FALSE(uiRoot.Contains(bar, screen(101, 0)));
    EXPECT_FALSE(uiRoot.Contains(bar, screen(0, 11)));

    bar.transform().SetLocalRotation(90);
    EXPECT_TRUE(uiRoot.Contains(bar, screen(0, 80)));
    EXPECT_FALSE(uiRoot.Contains(bar, screen(80, 0)));

    bar.transform().SetLocalScale({1, 3, 1}); // the tripled 20 px side now lies along x
    EXPECT_TRUE(uiRoot.Contains(bar, screen(-25, 0)));
    EXPECT_FALSE(uiRoot.Contains(bar, screen(-35, 0)));

    // A popup growing from nothing must not catch taps everywhere while it is collapsed.
    bar.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(uiRoot.Contains(bar, screen(0, 0)));
    EXPECT_FALSE(uiRoot.Contains(bar, screen(300, 400)));

    SceneObject& bare = scene.CreateObject("no rect", &uiRoot.sceneObject());
    EXPECT_FALSE(uiRoot.Contains(bare, screen(0, 0)));
}

} // namespace
