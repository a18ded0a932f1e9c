/*
 * Converts pixels between straight and premultiplied alpha and spreads colour under transparent
 * edges. FromPremultiplied copies cairo's rows into a packed image, then has Unpremultiply rework
 * them in place.
 */
#include "engine/platform/sdl/PixelImage.h"

#include <cstddef>
#include <cstring>

namespace engine {

namespace {

// Adding half the alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha
// must not be 0, and a channel no larger than alpha keeps the result within 255.
std::uint8_t UnpremultiplyChannel(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

} // namespace

PixelImage PixelImage::FromPremultiplied(const unsigned char* data, int width, int height,
                                         int stride) {
    PixelImage image(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.at(0, y), data + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4);
    image.Unpremultiply();
    return image;
}

void PixelImage::Unpremultiply() {
    for (std::uint32_t& p : pixels) {
        const std::uint32_t a = p >> 24;
        if (a == 0)
            p = 0;
        else if (a != 255)
            p = Pack({UnpremultiplyChannel((p >> 16) & 0xFF, a),
                      UnpremultiplyChannel((p >> 8) & 0xFF, a), UnpremultiplyChannel(p & 0xFF, a),
                      static_cast<std::uint8_t>(a)});
    }
}

std::uint32_t PixelImage::Premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    // Adding 127 rounds to nearest here: 128 at alpha 128 gives 16511 / 255 = 64.
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale((p >> 16) & 0xFF) << 16 | scale((p >> 8) & 0xFF) << 8 | scale(p & 0xFF);
}

void PixelImage::BleedIntoTransparent() {
    const int dx[] = {-1, 1, 0, 0};
    const int dy[] = {0, 0, -1, 1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (at(x, y) >> 24)
                continue;
            for (int i = 0; i < 4; ++i) {
                const int nx = x + dx[i], ny = y + dy[i];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const std::uint32_t n = at(nx, ny);
                if (n >> 24) {
                    // Alpha stays 0, so a pixel filled here is not taken as visible by its later
                    // neighbours and colour spreads one pixel only.
                    at(x, y) = n & 0x00FFFFFFu;
                    break;
                }
            }
        }
}

} // namespace engine
