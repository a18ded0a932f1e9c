#pragma once

#include "engine/core/Scene.h"
#include "engine/platform/sdl/PixelImage.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace engine::testing_sdl {

// SDL's dummy video (software renderer, no display) and audio (a device that plays nowhere).
void UseDummyDrivers();

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& name, const std::string& contents) const;

private:
    std::filesystem::path path_;
};

// SVG documents stretched over whatever size they are drawn at.
std::string SolidSvg(const std::string& fill, float opacity = 1);
// Quadrants: top left red, top right green, bottom left blue, bottom right yellow.
std::string QuadrantSvg();

// Names parameterised cases by their `name` field.
struct ByName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};

bool Near(PixelImage::Rgba a, PixelImage::Rgba b, int tolerance);
std::ostream& operator<<(std::ostream& os, PixelImage::Rgba c);

constexpr PixelImage::Rgba kRed{255, 0, 0, 255};
constexpr PixelImage::Rgba kGreen{0, 255, 0, 255};
constexpr PixelImage::Rgba kBlue{0, 0, 255, 255};
constexpr PixelImage::Rgba kYellow{255, 255, 0, 255};
constexpr PixelImage::Rgba kWhite{255, 255, 255, 255};
constexpr PixelImage::Rgba kBlack{0, 0, 0, 255};

// A small window (160 x 240, so the camera's 5 units of half-height make 24 pixels a unit)
// on the dummy drivers, with an art folder of its own.
class SdlWindowFixture : public testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 240;

    SdlWindowFixture() { UseDummyDrivers(); }

    SdlPlatformOptions Options() const;
    SdlPlatform& Open() { return Open(Options()); }
    SdlPlatform& Open(SdlPlatformOptions options);

    Camera& AddCamera(Vec3 position = {0, 0, -10}, float orthographicSize = 5,
                      Color background = {1, 1, 1, 1});
    // A sprite of that size in the catalog and a renderer drawing it at the position.
    SpriteRenderer& AddSprite(const std::string& id, Vec2 size, Vec3 position);
    void WriteArt(const std::string& id, const std::string& svg) const {
        art.Write(id + ".svg", svg);
    }
    // The colour at a pixel of the frame as drawn now.
    PixelImage::Rgba Probe(int x, int y);

    Scene scene;
    TempDir art;
    std::unique_ptr<SdlPlatform> platform;
};

} // namespace engine::testing_sdl
