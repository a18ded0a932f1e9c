/*
 * Checks how an SDL renderer is chosen. Three tables feed names and flags to static predicates,
 * which need neither a window nor a GPU here; the last test opens a renderer on an SDL window. In
 * the tables nullopt stands for a renderer nobody named. The loops use EXPECT, so a failing row is
 * reported and the rows after it still run.
 */
#include "SdlTestSupport.h"

#include "engine/platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace engine::testing_sdl {
namespace {

using Named = std::optional<std::string_view>;

TEST(RendererChoice, TriesAnAcceleratedRendererWhenNamedOrOnAGpu) {
    struct Case {
        Named named;
        bool gpu;
        bool tries;
    };
    // With no name the GPU flag decides. The named rows keep the flag false, so their true can
    // come only from the name.
    const Case cases[] = {
        {std::nullopt, true, true},
        {std::nullopt, false, false},
        {"opengl", false, true},
        {"software", false, true}, // SDL makes the named one, software here
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererChoice::TriesAccelerated(c.named, c.gpu), c.tries)
            << c.named.value_or("(none)") << " gpu " << c.gpu;
}

TEST(RendererChoice, GivesUpOnlyAnOpenGlRendererThePlayerDidNotName) {
    struct Case {
        Named named;
        std::string_view renderer;
        bool mayGiveUp;
    };
    // The last row differs from the first only in being named, which alone turns giving up off.
    const Case cases[] = {
        {std::nullopt, "opengl", true},    {std::nullopt, "opengles2", true},
        {std::nullopt, "software", false}, {std::nullopt, "", false},
        {"opengl", "opengl", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererChoice::MayGiveUp(c.named, c.renderer), c.mayGiveUp)
            << c.named.value_or("(none)") << " / " << c.renderer;
}

TEST(RendererChoice, KnowsTheCpuRasterisersByTheirGlRendererName) {
    struct Case {
        std::string_view glRenderer;
        bool cpu;
    };
    // "Mesa" stands in both a CPU row and a GPU row, so that word cannot decide. An empty name
    // counts as no CPU rasteriser.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.7, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererChoice::IsCpuRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
}

// The dummy video driver has no accelerated renderer: the choice falls back to software, which
// SDL then presents straight from the window's surface.
TEST(RendererChoice, FallsBackToSoftwarePresentedFromTheSurface) {
    // SDL picks its video driver during initialisation, so this has to come first.
    UseDummyDrivers();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("choice", 0, 0, 32, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const RendererChoice::Chosen chosen = RendererChoice::Open(window, true);
    ASSERT_NE(chosen.renderer, nullptr) << SDL_GetError();
    EXPECT_TRUE(chosen.software);
    // Read after Open, as the hint is part of the result; "0" keeps SDL from using 3D acceleration
    // for the window's surface.
    const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ASSERT_NE(acceleration, nullptr);
    EXPECT_STREQ(acceleration, "0");
    // The renderer goes before the window it draws to, and both before the video subsystem.
    SDL_DestroyRenderer(chosen.renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace engine::testing_sdl
