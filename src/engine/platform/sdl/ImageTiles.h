#pragma once

#include "engine/platform/sdl/PixelImage.h"

#include <vector>

namespace engine {

// The parts of an image that have something to draw. SDL's software renderer blends every
// pixel of a copy, even a fully transparent one, and a translucent full-screen layer of
// scattered clouds is mostly nothing: cut into square cells, its empty cells are left out and
// its fully opaque ones copied without blending. Neighbouring cells of a row that are alike
// merge into one piece, so a plain image stays one piece.
struct ImageTile {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool opaque = false; // every pixel hides what is behind it
    friend bool operator==(const ImageTile&, const ImageTile&) = default;
};

class ImageTiles {
public:
    static constexpr int kCell = 64; // pixels; smaller cells mean more copies a frame

    // The pieces of the image: one covering it all when every cell is alike (all opaque, or
    // all translucent), none when nothing in it shows.
    static std::vector<ImageTile> Cut(const PixelImage& image, int cell = kCell);
};

} // namespace engine
