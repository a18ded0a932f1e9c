#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// An image in memory, rows top to bottom. Each pixel is 0xAARRGGBB in native byte order with
// straight (not premultiplied) alpha: SDL's ARGB8888 layout, so it uploads and reads back
// without conversion.
struct PixelImage {
    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const Rgba&, const Rgba&) = default;
    };

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool empty() const { return pixels.empty(); }
    std::uint32_t& at(int x, int y) { return pixels[Index(x, y)]; }
    std::uint32_t at(int x, int y) const { return pixels[Index(x, y)]; }
    Rgba Get(int x, int y) const { return Unpack(at(x, y)); }
    // Bytes from one row to the next.
    int pitch() const { return width * 4; }

    static constexpr std::uint32_t Pack(Rgba c) {
        return std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 |
               std::uint32_t{c.b};
    }
    static constexpr Rgba Unpack(std::uint32_t p) {
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
    }

    // Cairo keeps ARGB32 in premultiplied alpha, rows stride bytes apart; these convert.
    static PixelImage FromPremultiplied(const unsigned char* data, int width, int height,
                                        int stride);
    // The same, on this image's own pixels (drawn into by cairo with a stride of pitch()).
    void Unpremultiply();
    static std::uint32_t Premultiply(std::uint32_t straight);
    // Gives each transparent pixel the colour (not the alpha) of a visible 4-neighbour, so that
    // linear filtering of a scaled sprite keeps its edges' colour. In place: only visible
    // pixels are read for colour, and none of them changes.
    void BleedIntoTransparent();

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

} // namespace engine
