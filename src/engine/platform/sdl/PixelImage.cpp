#include "engine/platform/sdl/PixelImage.h"

#include <cstddef>
#include <cstring>

namespace engine {

namespace {

std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

} // namespace

PixelImage PixelImage::FromPremultiplied(const unsigned char* data, int width, int height,
                                         int stride) {
    PixelImage image(width, height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof p);
            const std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) {
                image.at(x, y) = a ? p : 0;
                continue;
            }
            image.at(x, y) =
                Pack({Unpremultiply((p >> 16) & 0xFF, a), Unpremultiply((p >> 8) & 0xFF, a),
                      Unpremultiply(p & 0xFF, a), static_cast<std::uint8_t>(a)});
        }
    }
    return image;
}

std::uint32_t PixelImage::Premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale((p >> 16) & 0xFF) << 16 | scale((p >> 8) & 0xFF) << 8 | scale(p & 0xFF);
}

} // namespace engine
