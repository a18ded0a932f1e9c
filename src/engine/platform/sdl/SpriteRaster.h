#pragma once

#include "engine/platform/sdl/ImageTiles.h"
#include "engine/platform/sdl/PixelImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A sprite's pixels, ready to upload: its SVG rasterised at a size and cut into the pieces
// that show (ImageTiles), or kept whole. Only the pieces are kept, so art waiting to be
// uploaded holds no more than it will draw. A missing or broken SVG gives a magenta and black
// checker and the reason, for the caller to report. Touches no SDL state, so art can be made
// on any thread.
struct SpriteRaster {
    struct Part {
        ImageTile tile;
        std::vector<std::uint32_t> pixels; // tile.width of them a row
    };

    int width = 0;
    int height = 0;
    std::vector<Part> parts;
    bool placeholder = false;
    std::string error; // why it is a placeholder
    // The one colour of every pixel (straight 0xAARRGGBB), when there is one: such an image
    // stretched over a rect is a filled rectangle, which SDL fills far faster than it
    // stretches a translucent texture.
    std::optional<std::uint32_t> uniform;

    // The pixel at (x, y) of the sprite: clear where no part covers it.
    std::uint32_t Pixel(int x, int y) const;

    // Checker cells scale with pixelsPerUnit: 0.08 units each. stretch: the document is
    // scaled to the size on each axis (SvgRasterizer::Fit::Stretch). whole: one part of the
    // whole image (a UI image, stretched over its rect, where pieces could show seams).
    static SpriteRaster Make(const std::filesystem::path& svg, int width, int height,
                             float pixelsPerUnit, bool stretch = false, bool whole = false);
};

} // namespace engine
