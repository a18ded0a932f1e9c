#pragma once

#include "engine/platform/sdl/PixelImage.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Turns an SVG file into pixels with librsvg and cairo. The whole document is fitted to the
// requested size as its root's preserveAspectRatio says (centred, uniform, by default; "none"
// stretches it). Cairo works in premultiplied alpha; the image comes back in straight alpha,
// which is what SDL's blending expects, and fully transparent pixels take the colour of an
// visible neighbour so that linear filtering does not darken the edges of a scaled sprite.
class SvgRasterizer {
public:
    // Fit::Stretch scales the document to the size on each axis, as stretching its picture
    // would (a UI image drawn over a rect of other proportions), but without losing detail.
    enum class Fit { AsDocumentSays, Stretch };

    // Null, with the reason in error, when the file is missing or not a valid SVG.
    static std::optional<PixelImage> Rasterize(const std::filesystem::path& file, int width,
                                               int height, std::string& error,
                                               Fit fit = Fit::AsDocumentSays);
};

} // namespace engine
