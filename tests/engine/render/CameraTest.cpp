/*
 * Tests an orthographic camera's mapping between screen pixels and world points, its view bounds,
 * and the choice of a scene's main camera. The mapping depends on the scene's Screen size, the
 * world position of the camera's object and orthographicSize. Known points check it in both
 * directions, and round trips check that the two directions undo each other. The last test walks
 * one scene through flagging, disabling, destroying and spawning cameras, so each of its steps
 * relies on the state left by those before it.
 */
#include "engine/render/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Camera;
using engine::Scene;
using engine::SceneObject;
using engine::Screen;
using engine::Vec2;
using engine::Vec3;

constexpr float kEps = 1e-3f;

struct View {
    int width, height;
    Vec3 position;
    float orthographicSize;
};

// The screen point, in pixels, and the world point, on the plane z = 0, are the same spot seen
// through the view.
struct KnownPoint {
    View view;
    Vec2 screen;
    Vec3 world;
};

class CameraFixture {
public:
    explicit CameraFixture(const View& v)
        : object(scene.CreateObject("camera")), camera(object.AddComponent<Camera>()) {
        scene.System<Screen>().SetSize(v.width, v.height);
        object.transform().SetPosition(v.position);
        camera.orthographicSize = v.orthographicSize;
    }
    // Declared before the two references because members are initialised in this order, and both
    // refer to objects that live in the scene.
    Scene scene;
    SceneObject& object;
    Camera& camera;
};

class CameraKnownPoints : public testing::TestWithParam<KnownPoint> {};

TEST_P(CameraKnownPoints, MapBothWays) {
    const KnownPoint& k = GetParam();
    CameraFixture f(k.view);
    // In the view of 1080 by 1920 with size 8, 1920 pixels span 16 units, so a unit is 120 pixels
    // and the width is 9 units. Around the centre (2, 10), the screen's bottom-left corner (0,
    // 1920) is therefore x = 2 - 4.5 = -2.5 and y = 10 - 8 = 2.
    const Vec3 world = f.camera.ScreenToWorldPoint(k.screen);
    EXPECT_NEAR(world.x, k.world.x, kEps);
    EXPECT_NEAR(world.y, k.world.y, kEps);
    EXPECT_EQ(world.z, 0.0f);
    // An orthographic view does not care how deep the point is.
    const Vec2 screen = f.camera.WorldToScreenPoint({k.world.x, k.world.y, 7.0f});
    EXPECT_NEAR(screen.x, k.screen.x, kEps);
    EXPECT_NEAR(screen.y, k.screen.y, kEps);
}

// Screen y grows downwards from the top-left corner; world y grows upwards.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraKnownPoints,
    testing::Values(KnownPoint{{640, 960, {0, 0, -10}, 5}, {320, 480}, {0, 0, 0}},
                    KnownPoint{{640, 960, {0, 0, -10}, 5}, {0, 0}, {-10.0f / 3, 5, 0}},
                    KnownPoint{{640, 960, {0, 0, -10}, 5}, {640, 960}, {10.0f / 3, -5, 0}},
                    KnownPoint{{640, 960, {0, 0, -10}, 5}, {640, 0}, {10.0f / 3, 5, 0}},
                    KnownPoint{{1080, 1920, {2, 10, 0}, 8}, {0, 1920}, {-2.5f, 2, 0}},
                    KnownPoint{{1080, 1920, {2, 10, 0}, 8}, {540, 960}, {2, 10, 0}},
                    KnownPoint{{1080, 1920, {2, 10, 0}, 8}, {1080, 0}, {6.5f, 18, 0}},
                    KnownPoint{{1536, 2048, {-3, 0.5f, 0}, 4}, {0, 0}, {-6, 4.5f, 0}},
                    KnownPoint{{1536, 2048, {-3, 0.5f, 0}, 4}, {1024, 512}, {-2, 2.5f, 0}}));

TEST(Camera, ScreenAndWorldPointsAreInverses) {
    // The last view has 2048 pixels to a world unit, so its pixel offsets are binary fractions
    // that a float near 1000 can hold exactly. A height that is not a power of two would round
    // there and could exceed the pixel tolerance.
    const std::vector<View> views{{640, 960, {0, 0, 0}, 5},
                                  {1080, 2340, {-4, 123.5f, -10}, 7.25f},
                                  {1536, 2048, {1000, -1000, 0}, 0.5f}};
    for (const View& v : views) {
        CameraFixture f(v);
        for (float x : {0.0f, 17.5f, 333.0f, static_cast<float>(v.width)}) {
            for (float y : {0.0f, 1.25f, 480.0f, static_cast<float>(v.height)}) {
                const Vec2 back = f.camera.WorldToScreenPoint(f.camera.ScreenToWorldPoint({x, y}));
                EXPECT_NEAR(back.x, x, 2e-3f) << v.width << "x" << v.height;
                EXPECT_NEAR(back.y, y, 2e-3f) << v.width << "x" << v.height;
            }
        }
        // Some of these points lie far outside some of the views: the mapping must extend beyond
        // the screen and not clamp to it.
        for (Vec3 w : {Vec3{0, 0, 0}, Vec3{-3.5f, 9, 0}, Vec3{1001, -998.5f, 0}}) {
            const Vec3 back = f.camera.ScreenToWorldPoint(f.camera.WorldToScreenPoint(w));
            EXPECT_NEAR(back.x, w.x, 1e-3f);
            EXPECT_NEAR(back.y, w.y, 1e-3f);
        }
    }
}

TEST(Camera, ViewBoundsAreTheWorldUnderTheScreenCorners) {
    CameraFixture f({1080, 2340, {3, 40, 0}, 6});
    const engine::Bounds view = f.camera.viewBounds();
    // Screen y grows downwards, so the bottom-left corner has the full height as its y, while in
    // the bounds it is the minimum.
    const Vec3 bottomLeft = f.camera.ScreenToWorldPoint({0, 2340});
    const Vec3 topRight = f.camera.ScreenToWorldPoint({1080, 0});
    EXPECT_NEAR(view.min.x, bottomLeft.x, kEps);
    EXPECT_NEAR(view.min.y, bottomLeft.y, kEps);
    EXPECT_NEAR(view.max.x, topRight.x, kEps);
    EXPECT_NEAR(view.max.y, topRight.y, kEps);
    EXPECT_NEAR(view.size().y, 12.0f, kEps) << "orthographicSize is half the view height";
}

TEST(Camera, FollowsTheScreenAndItsObject) {
    CameraFixture f({640, 960, {0, 0, 0}, 5});
    // The camera's own rotation and scale, and its parent's, change nothing but its position.
    SceneObject& rig = f.scene.CreateObject("rig");
    rig.transform().SetLocalScale({3, 3, 1});
    rig.transform().SetLocalRotation(30);
    // The camera sits at the rig's origin, so moving the rig to (10, 20) puts the centre of the
    // view there, whatever the rotations and scale are.
    f.object.SetParent(&rig, false);
    f.object.transform().SetLocalRotation(45);
    rig.transform().SetPosition({10, 20, 0});
    Vec3 centre = f.camera.ScreenToWorldPoint({320, 480});
    EXPECT_NEAR(centre.x, 10, kEps);
    EXPECT_NEAR(centre.y, 20, kEps);
    // Half the view height is still 5 units above 20; had the rig's scale of 3 applied, the top
    // would be at 35.
    EXPECT_NEAR(f.camera.ScreenToWorldPoint({320, 0}).y, 25, kEps);

    f.scene.System<Screen>().SetSize(1080, 1920);
    // A resize leaves the visible height alone and changes only the width, which follows the
    // aspect ratio: half of it is now 5 * 1080 / 1920 = 2.8125 units.
    EXPECT_NEAR(f.camera.ScreenToWorldPoint({540, 0}).y, 25, kEps);
    EXPECT_NEAR(f.camera.ScreenToWorldPoint({1080, 960}).x, 10 + 5 * 1080.0f / 1920, kEps);
    // One zero dimension is enough for the new size to be ignored, including its valid height of
    // 500.
    f.scene.System<Screen>().SetSize(0, 500);
    EXPECT_EQ(f.camera.pixelSize(), (Vec2{1080, 1920})) << "a collapsed window keeps its size";
}

TEST(Camera, MainIsTheFirstEnabledFlaggedCamera) {
    Scene scene;
    EXPECT_EQ(Camera::Main(scene), nullptr);
    SceneObject& a = scene.CreateObject("a");
    Camera& first = a.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), nullptr) << "an unflagged camera is not main";
    SceneObject& b = scene.CreateObject("b");
    Camera& second = b.AddComponent<Camera>();
    second.main = true;
    EXPECT_EQ(Camera::Main(scene), &second);
    first.main = true;
    // The first camera wins although it was flagged later: what counts is when a camera was
    // enabled, not when its flag was set.
    EXPECT_EQ(Camera::Main(scene), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), &second);
    b.SetActive(false);
    EXPECT_EQ(Camera::Main(scene), nullptr) << "inactive objects have no cameras";
    // The order of these two calls matters: second is back in the running before first is enabled
    // again.
    b.SetActive(true);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(scene), &second) << "enable order decides: second came back first";

    scene.Destroy(b);
    // A frame runs between destroying and asking, so the test does not require the camera to
    // vanish at once.
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(Camera::Main(scene), &first);

    SceneObject& tmpl = scene.CreateTemplate("camera template");
    tmpl.AddComponent<Camera>().main = true;
    scene.Destroy(a);
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(Camera::Main(scene), nullptr) << "templates never run, so never see";
    // The copy takes over the main flag from its template and counts as soon as it is spawned,
    // with no frame run in between.
    Camera* copy = scene.Spawn(tmpl).GetComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), copy);
}

} // namespace
