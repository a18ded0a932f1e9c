#include "SdlTestSupport.h"

#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine::testing_sdl {
namespace {

// The whole backend in a real X window (run under xvfb-run by CTest): the default portrait
// window, the accelerated renderer where there is one, vsync, frames for a quarter of a
// second, and a screenshot read back from disk.
TEST(X11Window, RunsAndDrawsAFrameInARealWindow) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display (CTest runs this under xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Scene scene;
    TempDir dir;
    dir.Write("quads.svg", QuadrantSvg());

    SceneObject& cameraObject = scene.CreateObject("camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.main = true;
    camera.backgroundColor = {1, 1, 1, 1};
    scene.System<SpriteCatalog>().Define("quads", Sprite{{4, 4}, 100});
    SceneObject& sprite = scene.CreateObject("sprite");
    sprite.transform().SetPosition({-1, 2, 0});
    sprite.AddComponent<SpriteRenderer>().sprite = "quads";
    SceneObject& uiRoot = scene.CreateObject("UIRoot");
    uiRoot.AddComponent<UIRoot>();
    SceneObject& label = scene.CreateObject("label", &uiRoot);
    label.transform().SetLocalPosition({0, -300, 0});
    label.AddComponent<UIRect>(600, 200);
    Text& text = label.AddComponent<Text>();
    text.text = "Skyhop 123";
    text.fontSize = 64;
    text.color = {0, 0, 0, 1};

    SdlPlatformOptions options;
    options.title = "x11 test";
    options.artDir = dir.path();
    SdlPlatform platform(scene, options);
    // A count of frames, not a time: under a loaded sanitizer build the first frame alone can
    // take longer than a quarter of a second.
    platform.RunFrames(5);
    EXPECT_EQ(platform.framesRun(), 5);
    EXPECT_EQ(platform.renderer().spritesDrawn(), 1u);
    EXPECT_EQ(platform.renderer().uiDrawn(), 1u);

    std::string error;
    ASSERT_TRUE(platform.SaveScreenshot(dir.path() / "frame.png", error)) << error;
    const auto png = PngFile::Read(dir.path() / "frame.png", error);
    ASSERT_TRUE(png) << error;
    const Screen& screen = scene.System<Screen>();
    ASSERT_EQ(png->width, screen.width());
    ASSERT_EQ(png->height, screen.height());

    // The sprite's top-right quadrant is centred one unit right and up of the sprite.
    const Vec2 topRight = camera.WorldToScreenPoint({0, 3, 0});
    EXPECT_PRED3(Near, png->Get(static_cast<int>(topRight.x), static_cast<int>(topRight.y)), kGreen,
                 2);
    const Vec2 away = camera.WorldToScreenPoint({-1, -2, 0});
    EXPECT_PRED3(Near, png->Get(static_cast<int>(away.x), static_cast<int>(away.y)), kWhite, 0);
    // The label's rect, 300 reference pixels below the centre, has dark glyphs in it.
    const UIRoot& c = *uiRoot.GetComponent<UIRoot>();
    const Vec2 from = c.ReferenceToScreenPoint({-300, -200});
    const Vec2 to = c.ReferenceToScreenPoint({300, -400});
    int ink = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
            ink += png->Get(x, y).r < 100;
    EXPECT_GT(ink, 500);
}

} // namespace
} // namespace engine::testing_sdl
