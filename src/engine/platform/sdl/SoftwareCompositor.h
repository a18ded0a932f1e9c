#pragma once

#include <cstdint>

namespace engine {

// Blends pictures straight into the pixels of a frame drawn in software. SDL's software
// renderer blends a translucent pixel in several nanoseconds, so the few full-screen layers of
// haze and cloud cost more than the whole game's update; this blends four pixels at a time and
// skips runs that are clear or opaque. Pixels are 0xAARRGGBB words in native order (SDL's
// ARGB8888 and RGB888); source alpha is straight, as SDL's textures keep it, and the result is
// SDL's SDL_BLENDMODE_BLEND: colour src * a + dst * (1 - a), alpha a + dst alpha * (1 - a).
class SoftwareCompositor {
public:
    struct Pixels {
        std::uint32_t* data = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0; // pixels from one row to the next
    };
    struct Source {
        const std::uint32_t* data = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
    };

    // Draws the source with its top-left corner at (x, y) of the target, clipped to it;
    // opaque copies it outright.
    static void Blend(const Pixels& target, const Source& source, int x, int y, bool opaque);
    // Blends one straight-alpha colour over a rect of the target, clipped to it.
    static void Fill(const Pixels& target, std::uint32_t colour, int x, int y, int width,
                     int height);
    // One pixel, for the ends of rows and for tests.
    static std::uint32_t Over(std::uint32_t source, std::uint32_t target);
};

} // namespace engine
