/*
 * Turns an SVG file into the pixel parts of a sprite, or into a checker when the file cannot be
 * rasterised. Make draws the full image, notes whether it has a single colour, cuts it into tiles
 * and gives each part its own tightly packed pixels. Pixel reads the parts back as if they were
 * still one image.
 */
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
    // At 100 pixels per unit a cell is 8 pixels. The minimum of 2 also covers a scale of 0, which
    // would otherwise make the divisions below divide by zero.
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

// For a tile at (10, 4) that is 8 wide, pixel (12, 5) is at index 1 * 8 + 2 = 10. A point outside
// every part reads as 0, fully transparent.
std::uint32_t SpriteRaster::Pixel(int x, int y) const {
    for (const Part& part : parts) {
        const ImageTile& t = part.tile;
        if (x >= t.x && y >= t.y && x < t.x + t.width && y < t.y + t.height)
            return part
                .pixels[static_cast<std::size_t>(y - t.y) * static_cast<std::size_t>(t.width) +
                        static_cast<std::size_t>(x - t.x)];
    }
    return 0;
}

SpriteRaster SpriteRaster::Make(const std::filesystem::path& svg, int width, int height,
                                float pixelsPerUnit, bool stretch, bool whole) {
    SpriteRaster raster;
    raster.width = width;
    raster.height = height;
    const auto fit = stretch ? SvgRasterizer::Fit::Stretch : SvgRasterizer::Fit::AsDocumentSays;
    PixelImage image;
    if (auto made = SvgRasterizer::Rasterize(svg, width, height, raster.error, fit)) {
        image = std::move(*made);
    } else {
        raster.placeholder = true;
        image = Checker(width, height, pixelsPerUnit);
    }
    // Must come before the pixels are moved into a part below.
    raster.uniform = UniformColour(image);
    std::vector<ImageTile> tiles = ImageTiles::Cut(image);
    if (whole) {
        const bool opaque = tiles.size() == 1 && tiles.front().opaque;
        tiles = {{0, 0, image.width, image.height, opaque}};
    }
    // A tile covering the whole image takes over its pixels without a copy; the image is empty
    // afterwards, hence the return.
    if (tiles.size() == 1 && tiles.front().width == image.width &&
        tiles.front().height == image.height) {
        raster.parts.push_back({tiles.front(), std::move(image.pixels)});
        return raster;
    }
    for (const ImageTile& tile : tiles) {
        Part part{tile, std::vector<std::uint32_t>(static_cast<std::size_t>(tile.width) *
                                                   static_cast<std::size_t>(tile.height))};
        // Copied row by row, because a row of the image is wider than a row of the tile whenever
        // the tile is narrower.
        for (int row = 0; row < tile.height; ++row)
            std::copy_n(&image.at(tile.x, tile.y + row), tile.width,
                        part.pixels.begin() + static_cast<std::ptrdiff_t>(row) * tile.width);
        raster.parts.push_back(std::move(part));
    }
    return raster;
}

} // namespace engine
