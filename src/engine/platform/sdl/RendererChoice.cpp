#include "engine/platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::optional<std::string_view> NamedDriver() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!driver)
        return std::nullopt;
    return std::string_view(driver);
}

bool IsSoftwareName(std::string_view driver) {
    return SDL_strcasecmp(std::string(driver).c_str(), "software") == 0;
}

std::string_view NameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return {};
    return info.name;
}

} // namespace

RendererChoice::Chosen RendererChoice::Open(SDL_Window* window, bool vsync) {
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const std::optional<std::string_view> named = NamedDriver();
    if (named && IsSoftwareName(*named))
        PresentSoftwareDirectly();
    Chosen chosen;
    if (TriesAccelerated(named, HasGpuDevice()))
        chosen.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    // The renderer has made its context current on the window: GL_RENDERER names its driver.
    if (chosen.renderer && MayGiveUp(named, NameOf(chosen.renderer)) &&
        IsCpuRasteriser(GlRendererOfCurrentContext())) {
        SDL_DestroyRenderer(chosen.renderer);
        chosen.renderer = nullptr;
    }
    if (!chosen.renderer) {
        PresentSoftwareDirectly();
        chosen.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!chosen.renderer)
        return chosen;
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(chosen.renderer, &info) == 0;
    chosen.vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    chosen.software = known && (info.flags & SDL_RENDERER_SOFTWARE);
    return chosen;
}

bool RendererChoice::TriesAccelerated(std::optional<std::string_view> namedDriver, bool gpuDevice) {
    return namedDriver || gpuDevice;
}

bool RendererChoice::MayGiveUp(std::optional<std::string_view> namedDriver,
                               std::string_view rendererName) {
    return !namedDriver && rendererName.substr(0, 6) == "opengl";
}

bool RendererChoice::IsCpuRasteriser(std::string_view glRenderer) {
    if (glRenderer.empty())
        return false;
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (glRenderer.find(software) != std::string_view::npos)
            return true;
    return false;
}

bool RendererChoice::HasGpuDevice() {
#if defined(__linux__)
    // Every GPU driver on Linux (Mesa's and the vendors') opens a device under /dev/dri.
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

std::string_view RendererChoice::GlRendererOfCurrentContext() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

void RendererChoice::PresentSoftwareDirectly() {
    // Without a GPU the OpenGL texture SDL would present a software-drawn window through is a
    // slow extra copy and some 90 MB of GL driver for nothing. A setting of the player's own
    // (the SDL_FRAMEBUFFER_ACCELERATION variable) still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

} // namespace engine
