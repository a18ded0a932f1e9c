#include "engine/platform/sdl/SpriteRaster.h"

#include "engine/platform/sdl/SvgRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Cells of 0.08 units: eight pixels at the default 100 pixels a unit.
PixelImage Checker(int width, int height, float pixelsPerUnit) {
    PixelImage image(width, height);
    const int cell = std::max(2, static_cast<int>(std::lround(0.08f * pixelsPerUnit)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = ((x / cell + y / cell) % 2 == 0) ? kMagenta : kBlack;
    return image;
}

std::optional<std::uint32_t> UniformColour(const PixelImage& image) {
    if (image.empty())
        return std::nullopt;
    const std::uint32_t first = image.pixels.front();
    for (std::uint32_t pixel : image.pixels)
        if (pixel != first)
            return std::nullopt;
    return first;
}

} // namespace

SpriteRaster SpriteRaster::Make(const std::filesystem::path& svg, int width, int height,
                                float pixelsPerUnit, bool stretch) {
    SpriteRaster raster;
    const auto fit = stretch ? SvgRasterizer::Fit::Stretch : SvgRasterizer::Fit::AsDocumentSays;
    if (auto image = SvgRasterizer::Rasterize(svg, width, height, raster.error, fit)) {
        raster.image = std::move(*image);
    } else {
        raster.placeholder = true;
        raster.image = Checker(width, height, pixelsPerUnit);
    }
    raster.tiles = ImageTiles::Cut(raster.image);
    raster.uniform = UniformColour(raster.image);
    return raster;
}

} // namespace engine
