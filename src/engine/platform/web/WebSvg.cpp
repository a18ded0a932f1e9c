// SvgRasterizer for the browser: librsvg does not exist there, so the browser itself draws
// each SVG. The page decodes every art file into an image before the first frame
// (web/pre.js, Module.skyhopArt by file path); drawing one into a canvas of the sprite's pixel
// size rasterises the vector art at that size, crisp at any density, from the one SVG source.
#include "engine/platform/sdl/SvgRasterizer.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

namespace engine {

namespace {

// Draws the decoded document into `width` x `height` RGBA bytes at `out`, fitted as its
// root's preserveAspectRatio says (uniform and centred by default, "none" stretches), or
// stretched when asked. 0 when the page has no such art, -1 when the canvas failed. A canvas of
// its own each time: one that is read back may then draw on the GPU (faster for large art),
// which the browser allows once per canvas without a warning.
// clang-format off
EM_JS(int, skyhop_draw_svg, (const char* path, int width, int height, int stretch, void* out), {
    const art = Module["skyhopArt"] && Module["skyhopArt"].get(UTF8ToString(path));
    if (!art)
        return 0;
    try {
        const canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(width, height)
                                                              : document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext("2d");
        let x = 0, y = 0, w = width, h = height;
        if (!stretch && art.align !== "none") {
            const scale = art.slice ? Math.max(width / art.width, height / art.height)
                                    : Math.min(width / art.width, height / art.height);
            w = art.width * scale;
            h = art.height * scale;
            const ax = art.align.startsWith("xMin") ? 0 : art.align.startsWith("xMax") ? 1 : 0.5;
            const ay = art.align.endsWith("YMin") ? 0 : art.align.endsWith("YMax") ? 1 : 0.5;
            x = (width - w) * ax;
            y = (height - h) * ay;
        }
        context.drawImage(art.image, x, y, w, h);
        HEAPU8.set(context.getImageData(0, 0, width, height).data, out);
        return 1;
    } catch (e) {
        console.error("skyhop: cannot draw " + UTF8ToString(path) + ": " + e);
        return -1;
    }
});
// clang-format on

} // namespace

std::optional<PixelImage> SvgRasterizer::Rasterize(const std::filesystem::path& file, int width,
                                                   int height, std::string& error, Fit fit) {
    if (width <= 0 || height <= 0) {
        error = "nothing to draw at " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    PixelImage image(width, height);
    // The canvas gives straight (not premultiplied) RGBA bytes; the image's pixels are the
    // native 0xAARRGGBB, so the bytes are drawn into them and red and blue swapped in place.
    const int drawn = skyhop_draw_svg(file.c_str(), width, height, fit == Fit::Stretch ? 1 : 0,
                                      image.pixels.data());
    if (drawn == 0) {
        error = "no such art in the page";
        return std::nullopt;
    }
    if (drawn < 0) {
        error = "the browser cannot draw it";
        return std::nullopt;
    }
    for (std::uint32_t& p : image.pixels)
        p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    image.BleedIntoTransparent();
    return image;
}

} // namespace engine
