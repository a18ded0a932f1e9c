/*
 * Sorts the cells of an image by their alpha and turns them into tiles. Cut first has CoverOf
 * judge each cell, row by row, into one flat list; two shortcuts then settle images that are alike
 * throughout, and otherwise a second pass joins equal neighbours within a row.
 */
#include "engine/platform/sdl/ImageTiles.h"

#include <algorithm>

namespace engine {

namespace {

enum class Cover { Empty, Translucent, Opaque };

// The rectangle must lie inside the image and hold at least one pixel: with none, allOpaque would
// stay true and the answer be Opaque.
Cover CoverOf(const PixelImage& image, int left, int top, int width, int height) {
    bool anyShown = false, allOpaque = true;
    for (int y = top; y < top + height; ++y) {
        const std::uint32_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
        for (int x = left; x < left + width; ++x) {
            const std::uint32_t alpha = row[x] >> 24;
            anyShown = anyShown || alpha != 0;
            allOpaque = allOpaque && alpha == 0xFFu;
        }
        // Once a cell has both a visible and a see-through pixel, the rest cannot change it.
        if (anyShown && !allOpaque)
            return Cover::Translucent;
    }
    return allOpaque ? Cover::Opaque : anyShown ? Cover::Translucent : Cover::Empty;
}

} // namespace

std::vector<ImageTile> ImageTiles::Cut(const PixelImage& image, int cell) {
    if (image.width <= 0 || image.height <= 0)
        return {};
    // A cell of 0 would divide by zero in the next lines.
    cell = std::max(1, cell);
    const int columns = (image.width + cell - 1) / cell;
    const int rows = (image.height + cell - 1) / cell;
    std::vector<Cover> covers;
    covers.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int x = c * cell, y = r * cell;
            covers.push_back(CoverOf(image, x, y, std::min(cell, image.width - x),
                                     std::min(cell, image.height - y)));
        }
    // Has to come before the next test, which would return one translucent tile for an image of
    // empty cells.
    if (std::all_of(covers.begin(), covers.end(), [](Cover c) { return c == Cover::Empty; }))
        return {};
    if (std::all_of(covers.begin(), covers.end(), [&](Cover c) { return c == covers.front(); }))
        return {{0, 0, image.width, image.height, covers.front() == Cover::Opaque}};
    std::vector<ImageTile> tiles;
    for (int r = 0; r < rows; ++r) {
        const int y = r * cell, height = std::min(cell, image.height - y);
        for (int c = 0; c < columns;) {
            const Cover cover = covers[static_cast<std::size_t>(r * columns + c)];
            int end = c + 1;
            while (end < columns && covers[static_cast<std::size_t>(r * columns + end)] == cover)
                ++end;
            if (cover != Cover::Empty) {
                const int x = c * cell;
                // In an image 150 wide with cells of 64, a run over columns 1 and 2 starts at 64
                // and stops at min(192, 150), so it is 86 wide.
                tiles.push_back(
                    {x, y, std::min(end * cell, image.width) - x, height, cover == Cover::Opaque});
            }
            c = end;
        }
    }
    return tiles;
}

} // namespace engine
