#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/widgets/MarginSprites.h"
#include "game/widgets/ScaleSprites.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using game::MarginSprite;

// A world with an orthographic main camera off the origin, so that a conversion that ignored
// the camera would show, and one object to fit, placed and scaled as a scene would.
class Fitting {
public:
    explicit Fitting(int width = 640, int height = 960) : platform(scene) {
        scene.System<engine::Screen>().SetSize(width, height);
        engine::SceneObject& cameraObject = scene.CreateObject("MainCamera");
        cameraObject.transform().SetPosition({1.5f, 5, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = 8;
        camera->main = true;
        object = &scene.CreateObject("Decor");
        object->transform().SetPosition({0.75f, 3, 2});
    }

    void Resize(int width, int height) { scene.System<engine::Screen>().SetSize(width, height); }

    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::Camera* camera = nullptr;
    engine::SceneObject* object = nullptr;
};

// --- MarginSprites ----------------------------------------------------------------------------

struct MarginCase {
    const char* name;
    MarginSprite margin;
    int width;
    int height;
};

class MarginEdge : public testing::TestWithParam<MarginCase> {};

// Its pivot lands on the edge itself, whatever x it had; y and z stay where the scene put them.
TEST_P(MarginEdge, PinsThePivotToTheScreenEdgeKeepingYAndZ) {
    const MarginCase& c = GetParam();
    Fitting f(c.width, c.height);
    f.object->AddComponent<game::MarginSprites>().margin = c.margin;
    f.platform.RunFrame();
    const engine::Bounds view = f.camera->viewBounds();
    const engine::Vec3 at = f.object->transform().position();
    EXPECT_FLOAT_EQ(at.x, c.margin == MarginSprite::left ? view.min.x : view.max.x);
    EXPECT_FLOAT_EQ(at.y, 3);
    EXPECT_FLOAT_EQ(at.z, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MarginEdge,
    testing::Values(MarginCase{"Left640x960", MarginSprite::left, 640, 960},
                    MarginCase{"Right640x960", MarginSprite::right, 640, 960},
                    MarginCase{"Right1080x1920", MarginSprite::right, 1080, 1920},
                    MarginCase{"Left1080x2340", MarginSprite::left, 1080, 2340},
                    MarginCase{"Right1536x2048", MarginSprite::right, 1536, 2048}),
    [](const testing::TestParamInfo<MarginCase>& param) { return std::string(param.param.name); });

TEST(MarginSprites, MiddleLeavesTheObjectWhereTheScenePutIt) {
    Fitting f(1080, 1920);
    f.object->AddComponent<game::MarginSprites>();
    f.platform.RunFrames(3);
    const engine::Vec3 at = f.object->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0.75f);
    EXPECT_FLOAT_EQ(at.y, 3);
}

// A value beyond the three is treated as middle, not as an edge.
TEST(MarginSprites, AnUnknownValueLeavesTheObjectToo) {
    Fitting f;
    f.object->AddComponent<game::MarginSprites>().margin = static_cast<MarginSprite>(7);
    f.platform.RunFrame();
    EXPECT_FLOAT_EQ(f.object->transform().position().x, 0.75f);
}

// Every frame: a resized window, a moved camera and a parent that moves the object all end on
// the edge again.
TEST(MarginSprites, FollowsTheEdgeEveryFrame) {
    Fitting f;
    engine::SceneObject& parent = f.scene.CreateObject("Holder");
    f.object->SetParent(&parent);
    f.object->AddComponent<game::MarginSprites>().margin = MarginSprite::right;
    f.platform.RunFrame();
    f.Resize(1080, 2340);
    f.camera->transform().SetPosition({-2, 40, -10});
    parent.transform().SetPosition({5, 0, 0});
    f.platform.RunFrame();
    EXPECT_FLOAT_EQ(f.object->transform().position().x, f.camera->viewBounds().max.x);
}

// Nothing to convert through: the object stays put rather than jumping to the origin.
TEST(MarginSprites, WithoutAMainCameraTheObjectStays) {
    engine::Scene scene;
    engine::HeadlessPlatform platform(scene);
    engine::SceneObject& object = scene.CreateObject("Decor");
    object.transform().SetPosition({0.75f, 3, 0});
    object.AddComponent<game::MarginSprites>().margin = MarginSprite::left;
    platform.RunFrame();
    EXPECT_FLOAT_EQ(object.transform().position().x, 0.75f);
}

// --- ScaleSprites -----------------------------------------------------------------------------

struct ScaleCase {
    int width;
    int height;
    float scale;
};

class ScaleAspect : public testing::TestWithParam<ScaleCase> {};

// Uniform on all three axes, and the scene's own scale of 2 is replaced, not multiplied.
TEST_P(ScaleAspect, ScalesUniformlyByTheAspectReplacingTheSceneScale) {
    const ScaleCase& c = GetParam();
    Fitting f(c.width, c.height);
    f.object->transform().SetLocalScale({2, 2, 2});
    f.object->AddComponent<game::ScaleSprites>();
    f.platform.RunFrame();
    const engine::Vec3 s = f.object->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, c.scale);
    EXPECT_FLOAT_EQ(s.y, c.scale);
    EXPECT_FLOAT_EQ(s.z, c.scale);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaleAspect,
                         testing::Values(ScaleCase{640, 960, 1}, ScaleCase{1080, 1920, 0.84375f},
                                         ScaleCase{1536, 2048, 1.125f},
                                         ScaleCase{1080, 2340, 0.6923077f}),
                         [](const testing::TestParamInfo<ScaleCase>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

// A layer as wide as the reference view stays as wide as the view on every screen.
TEST(ScaleSprites, KeepsAReferenceWideLayerAsWideAsTheView) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}, std::pair{900, 400}}) {
        Fitting f(w, h);
        f.object->AddComponent<game::ScaleSprites>();
        f.platform.RunFrame();
        const float referenceViewWidth = 16.0f * 640 / 960;
        EXPECT_NEAR(referenceViewWidth * f.object->transform().localScale().x,
                    f.camera->viewBounds().size().x, 1e-4)
            << w << "x" << h;
    }
}

TEST(ScaleSprites, FollowsAResizeAtTheNextFrame) {
    Fitting f;
    f.object->AddComponent<game::ScaleSprites>();
    f.platform.RunFrame();
    f.Resize(1536, 2048);
    f.platform.RunFrame();
    EXPECT_FLOAT_EQ(f.object->transform().localScale().x, 1.125f);
}

} // namespace
