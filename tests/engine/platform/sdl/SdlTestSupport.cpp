/*
 * Gives the SDL tests a display-free setup: dummy drivers, a scratch art folder, small SVG
 * pictures and a fixture that turns scene objects into readable pixels. A test fills the scene
 * through AddCamera and AddSprite, writes art into the folder that Options passes on, and calls
 * Open. Probe reads the frame from the platform Open created, so Open has to come first.
 */
#include "SdlTestSupport.h"

#include "engine/render/SpriteCatalog.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace engine::testing_sdl {

// The final 1 overwrites values already in the environment. SDL reads these variables when its
// subsystems start, so this must run before the platform is created.
void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TempDir::TempDir() {
    std::random_device seed;
    std::ostringstream name;
    name << "skyhop-sdl-test-" << std::hex << seed() << seed();
    path_ = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error_code, remove_all reports a failed removal there instead of throwing out of the
    // destructor, which would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& contents) const {
    // The temporary stream closes at the end of the statement, so the contents are written out
    // before the caller goes on.
    std::ofstream(path_ / name, std::ios::binary) << contents;
}

std::string SolidSvg(const std::string& fill, float opacity) {
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" )"
        << R"(viewBox="0 0 10 10" preserveAspectRatio="none">)"
        << R"(<rect width="10" height="10" fill=")" << fill << R"(" fill-opacity=")" << opacity
        << R"("/></svg>)";
    return svg.str();
}

std::string QuadrantSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" )"
           R"(viewBox="0 0 10 10" preserveAspectRatio="none">)"
           R"(<rect x="0" y="0" width="5" height="5" fill="#ff0000"/>)"
           R"(<rect x="5" y="0" width="5" height="5" fill="#00ff00"/>)"
           R"(<rect x="0" y="5" width="5" height="5" fill="#0000ff"/>)"
           R"(<rect x="5" y="5" width="5" height="5" fill="#ffff00"/></svg>)";
}

bool Near(PixelImage::Rgba a, PixelImage::Rgba b, int tolerance) {
    // Taking the channels as int lets the difference go negative before abs, and the tolerance is
    // inclusive: at 2, 250 matches 252 but not 253.
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

std::ostream& operator<<(std::ostream& os, PixelImage::Rgba c) {
    // An 8-bit channel would print as a character without the conversion to int.
    return os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

SdlPlatformOptions SdlWindowFixture::Options() const {
    SdlPlatformOptions options;
    options.title = "sdl test";
    options.width = kWidth;
    options.height = kHeight;
    options.fitToDisplay = false;
    options.vsync = false;
    options.artDir = art.path();
    options.sound = false;
    return options;
}

SdlPlatform& SdlWindowFixture::Open(SdlPlatformOptions options) {
    platform = std::make_unique<SdlPlatform>(scene, std::move(options));
    return *platform;
}

Camera& SdlWindowFixture::AddCamera(Vec3 position, float orthographicSize, Color background) {
    SceneObject& object = scene.CreateObject("camera");
    object.transform().SetPosition(position);
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = orthographicSize;
    camera.main = true;
    camera.backgroundColor = background;
    return camera;
}

SpriteRenderer& SdlWindowFixture::AddSprite(const std::string& id, Vec2 size, Vec3 position) {
    scene.System<SpriteCatalog>().Define(id, Sprite{size, 100});
    SceneObject& object = scene.CreateObject(id);
    object.transform().SetPosition(position);
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = id;
    return renderer;
}

PixelImage::Rgba SdlWindowFixture::Probe(int x, int y) {
    const PixelImage frame = platform->ReadPixels();
    // This records a failure but doesn't return, so the next check has to catch the empty frame
    // before Get.
    EXPECT_FALSE(frame.empty());
    if (frame.empty() || x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return {};
    return frame.Get(x, y);
}

} // namespace engine::testing_sdl
