#include "engine/ui/UIRoot.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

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

// Anchored elements keep their layout distance to the screen's own edges. A 72 x 72 button
// laid out 14 reference pixels from the area's right edge and 24 from its top; screens of the
// listed shapes, with a safe area of 50 at the top and 30 at the bottom from 2.1:1.
struct AnchorCase {
    const char* name;
    int width, height;
    UIRect::Anchor anchor;
    Vec2 at;     // in the layout, reference pixels
    Vec2 center; // on screen, pixels
};

class UIRootAnchors : public testing::TestWithParam<AnchorCase> {
protected:
    UIRootAnchors() : uiRoot(scene.CreateObject("ui").AddComponent<UIRoot>()) {
        scene.System<Screen>().SetSize(GetParam().width, GetParam().height);
        uiRoot.safeArea = {2.1f, 50, 30};
    }
    Scene scene;
    UIRoot& uiRoot;
};

TEST_P(UIRootAnchors, KeepsTheLayoutDistanceToTheScreenEdges) {
    const AnchorCase& c = GetParam();
    SceneObject& button = scene.CreateObject("button", &uiRoot.sceneObject());
    button.transform().SetLocalPosition({c.at.x, c.at.y, 0});
    button.AddComponent<UIRect>(72, 72, c.anchor);
    const UIRoot::Placement p = uiRoot.PlacementOf(button);
    ExpectNear(p.center, c.center, "centre");
    const float k = uiRoot.scaleFactor();
    ExpectNear(p.size, {72 * k, 72 * k}, "size");
    // Taps land where it is drawn, and no longer where the area alone would have put it.
    EXPECT_TRUE(uiRoot.Contains(button, c.center));
    const Vec2 unanchored = uiRoot.ReferenceToScreenPoint(c.at);
    const bool moved = std::abs(unanchored.x - c.center.x) > 40 * k ||
                       std::abs(unanchored.y - c.center.y) > 40 * k;
    if (moved) {
        EXPECT_FALSE(uiRoot.Contains(button, unanchored));
    }
}

// 1920 x 1080: scale 1.125, 533.3 reference pixels of room at each side. 1080 x 1920: scale
// 1.6875, 88.9 above and below (under 2.1:1, no safe area). 1080 x 2340: 213.3 above and
// below, less the safe area.
INSTANTIATE_TEST_SUITE_P(
    UIRoot, UIRootAnchors,
    testing::Values(
        AnchorCase{"ReferenceShape", 640, 960, UIRect::Anchor::UpperRight, {270, 420}, {590, 60}},
        AnchorCase{"WideUpperRight",
                   1920,
                   1080,
                   UIRect::Anchor::UpperRight,
                   {270, 420},
                   {1920 - 50 * 1.125f, 60 * 1.125f}},
        AnchorCase{"WideUpperLeft",
                   1920,
                   1080,
                   UIRect::Anchor::UpperLeft,
                   {-270, 420},
                   {50 * 1.125f, 60 * 1.125f}},
        AnchorCase{"WideUpperCenter",
                   1920,
                   1080,
                   UIRect::Anchor::UpperCenter,
                   {0, 420},
                   {960, 60 * 1.125f}},
        AnchorCase{"WideArea",
                   1920,
                   1080,
                   UIRect::Anchor::Area,
                   {270, 420},
                   {960 + 270 * 1.125f, 60 * 1.125f}},
        AnchorCase{"PhoneUpperRight",
                   1080,
                   1920,
                   UIRect::Anchor::UpperRight,
                   {270, 420},
                   {1080 - 50 * 1.6875f, 60 * 1.6875f}},
        AnchorCase{"TallPhoneUpperRight",
                   1080,
                   2340,
                   UIRect::Anchor::UpperRight,
                   {270, 420},
                   {1080 - 50 * 1.6875f, (60 + 50) * 1.6875f}},
        AnchorCase{"TallPhoneLowerLeft",
                   1080,
                   2340,
                   UIRect::Anchor::LowerLeft,
                   {-270, -420},
                   {50 * 1.6875f, 2340 - (60 + 30) * 1.6875f}},
        AnchorCase{"TallPhoneMiddleRight",
                   1080,
                   2340,
                   UIRect::Anchor::MiddleRight,
                   {270, 0},
                   {1080 - 50 * 1.6875f, 1170}}),
    [](const testing::TestParamInfo<AnchorCase>& param) { return param.param.name; });

TEST(UIRootScreenAnchor, StretchesTheRectOverTheWholeScreenAndTakesTapsEverywhere) {
    for (const auto& [w, h] : {std::pair{640, 960}, {1920, 1080}, {1080, 2340}, {320, 480}}) {
        Scene scene;
        auto& uiRoot = scene.CreateObject("ui").AddComponent<UIRoot>();
        uiRoot.safeArea = {2.1f, 50, 30}; // a shade covers the notch too
        scene.System<Screen>().SetSize(w, h);
        SceneObject& shade = scene.CreateObject("shade", &uiRoot.sceneObject());
        shade.AddComponent<UIRect>(640, 960, UIRect::Anchor::Screen);
        const UIRoot::Placement p = uiRoot.PlacementOf(shade);
        const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
        ExpectNear(p.center, {0.5f * size.x, 0.5f * size.y}, "centre");
        ExpectNear(p.size, size, "size");
        for (Vec2 corner : {Vec2{0, 0}, Vec2{size.x, 0}, Vec2{0, size.y}, size})
            EXPECT_TRUE(uiRoot.Contains(shade, corner)) << w << "x" << h;

        // A box growing from 0.6 grows the shade with it, as it does the rest of the box.
        shade.transform().SetLocalScale({0.5f, 0.5f, 1});
        ExpectNear(uiRoot.PlacementOf(shade).size, {0.5f * size.x, 0.5f * size.y}, "scaled");
    }
}

TEST(UIRootAnchorShift, AddsUpAlongTheTreeAndIgnoresTheAreasOwnChildren) {
    Scene scene;
    auto& uiRoot = scene.CreateObject("ui").AddComponent<UIRoot>();
    scene.System<Screen>().SetSize(1920, 1080);
    SceneObject& panel = scene.CreateObject("panel", &uiRoot.sceneObject());
    panel.transform().SetLocalPosition({-230, 330, 0});
    panel.AddComponent<UIRect>(180, 60, UIRect::Anchor::UpperLeft);
    SceneObject& icon = scene.CreateObject("icon", &panel);
    icon.transform().SetLocalPosition({60, 0, 0});
    icon.AddComponent<UIRect>(52, 52);
    // The icon rides on its panel: 533.3 to the left, nothing up (the screen is as tall as
    // the area).
    ExpectNear(uiRoot.AnchorShift(icon), {-1600.0f / 3, 0}, "shift");
    ExpectNear(uiRoot.PlacementOf(icon).center,
               uiRoot.ReferenceToScreenPoint({-230 + 60 - 1600.0f / 3, 330}), "centre");
}

} // namespace
