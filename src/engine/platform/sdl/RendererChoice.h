#pragma once

#include <optional>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// Which SDL renderer a window draws with. OpenGL without a GPU (Mesa's llvmpipe) draws the game
// about four times slower than the software renderer with SoftwareCompositor, and its driver
// takes some 60 MB, so unless the player names a renderer (SDL_RENDER_DRIVER) a machine with no
// GPU device goes straight to software, and an OpenGL renderer that turns out to run on the CPU
// is given up. A software-drawn window is presented straight from its surface, not through an
// OpenGL texture (unless the player's SDL_FRAMEBUFFER_ACCELERATION says otherwise).
class RendererChoice {
public:
    struct Chosen {
        SDL_Renderer* renderer = nullptr; // owned by the caller; null when none could be made
        bool vsync = false;               // the renderer presents on the display's vsync
        bool software = false;            // SDL draws the frame in software
    };

    // Makes the window's renderer, with vsync when asked and the renderer offers it.
    static Chosen Open(SDL_Window* window, bool vsync);

    // Whether to try an accelerated renderer first: when the player named a renderer (SDL then
    // makes that one), or when the machine has a GPU device.
    static bool TriesAccelerated(std::optional<std::string_view> namedDriver, bool gpuDevice);
    // Whether an accelerated renderer that was made may be given up for software: an OpenGL one
    // the player did not name. It is, when its GL_RENDERER is a CPU rasteriser.
    static bool MayGiveUp(std::optional<std::string_view> namedDriver,
                          std::string_view rendererName);
    static bool IsCpuRasteriser(std::string_view glRenderer);
    // Whether the machine shows a GPU device at all (true where that cannot be told).
    static bool HasGpuDevice();

private:
    static std::string_view GlRendererOfCurrentContext();
    static void PresentSoftwareDirectly();
};

} // namespace engine
