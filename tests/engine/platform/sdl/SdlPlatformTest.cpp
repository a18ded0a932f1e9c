/*
 * Runs SdlPlatform with a real window and renderer and checks its window size, frame timing and
 * screenshots. Each test sets its options, and any scene content, before Open(), then drives
 * frames with RunFrame() or RunFor(). The timing tests gather each frame's delta through a
 * listener and compare the sums with the scene's clock, with lower bounds only on the pace, so a
 * slow machine does not fail them for running late.
 */
#include "SdlTestSupport.h"

#include "engine/platform/sdl/PngFile.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

namespace engine::testing_sdl {
namespace {

class SdlPlatformWindow : public SdlWindowFixture {};

TEST_F(SdlPlatformWindow, OpensAWindowAndSetsTheScreenToItsOutputSize) {
    const std::pair<int, int> sizes[] = {{160, 240}, {300, 500}, {640, 960}};
    for (const auto& [w, h] : sizes) {
        SdlPlatformOptions options = Options();
        options.width = w;
        options.height = h;
        // Closes the previous window before the next one opens, so no two platforms share the
        // scene.
        platform.reset();
        Open(options);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(platform->window()), &outW, &outH);
        EXPECT_EQ(outW, w);
        EXPECT_EQ(outH, h);
        EXPECT_EQ(scene.System<Screen>().width(), outW);
        EXPECT_EQ(scene.System<Screen>().height(), outH);
        EXPECT_EQ(platform->screenWidth(), outW);
        EXPECT_EQ(platform->screenHeight(), outH);
    }
}

TEST_F(SdlPlatformWindow, ShrinksAWindowTooTallForTheDisplayKeepingItsShape) {
    // Video is started only to learn the display's usable area and shut down again, leaving the
    // platform to start it for itself.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SdlPlatformOptions options = Options();
    options.fitToDisplay = true;
    // Too large both ways, but the height decides: a third of the size fits it exactly and leaves
    // the width at two thirds of the display.
    options.width = 2 * usable.w;
    options.height = 3 * usable.h;
    Open(options);
    const Screen& screen = scene.System<Screen>();
    EXPECT_LE(screen.height(), usable.h);
    EXPECT_LE(screen.width(), usable.w);
    // The small tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(static_cast<double>(screen.width()) / screen.height(),
                static_cast<double>(options.width) / options.height, 0.01);
}

TEST_F(SdlPlatformWindow, FramesRunOnTheRealTimeElapsedAtTheTargetRate) {
    Open();
    std::vector<double> deltas;
    platform->SetFrameListener([&](double delta) { deltas.push_back(delta); });
    platform->RunFor(0.2);
    ASSERT_GE(deltas.size(), 3u);
    EXPECT_EQ(platform->framesRun(), static_cast<long long>(deltas.size()));
    EXPECT_EQ(scene.time.frameCount(), platform->framesRun());
    const double total = std::accumulate(deltas.begin(), deltas.end(), 0.0);
    EXPECT_NEAR(scene.time.realTime(), total, 1e-9);
    // The first frame has no last one to measure from and counts as one period.
    EXPECT_NEAR(deltas.front(), 1.0 / 60, 1e-9);
    // Paced, not run flat out: on average at least most of a period apart.
    const double paced = (total - deltas.front()) / static_cast<double>(deltas.size() - 1);
    EXPECT_GE(paced, 0.9 / 60);
    // The run may stop up to one period short of the time asked for, and the first delta is left
    // out because it was not measured.
    EXPECT_GE(total - deltas.front(), 0.2 - 1.0 / 60);
}

TEST_F(SdlPlatformWindow, PacesToTheScenesTargetFrameRate) {
    Open();
    scene.time.SetTargetFrameRate(20);
    std::vector<double> deltas;
    platform->SetFrameListener([&](double delta) { deltas.push_back(delta); });
    platform->RunFor(0.25);
    ASSERT_GE(deltas.size(), 3u);
    // Skips the first delta, which is a nominal period and not a measured one. At 20 frames a
    // second a period is 50 ms, and the average must reach 45.
    const double total = std::accumulate(deltas.begin() + 1, deltas.end(), 0.0);
    EXPECT_GE(total / static_cast<double>(deltas.size() - 1), 0.9 / 20);
}

TEST_F(SdlPlatformWindow, AFixedStepRunsEveryFrameOnItAndKeepsEachFramesWork) {
    SdlPlatformOptions options = Options();
    options.fixedStep = 1.0 / 60;
    // Without pacing the twelve frames run back to back, while each still advances the scene by a
    // full sixtieth.
    options.paced = false;
    options.keepFrameTimes = true;
    Open(options);
    std::vector<double> deltas;
    platform->SetFrameListener([&](double delta) { deltas.push_back(delta); });
    EXPECT_FALSE(platform->firstPresent());
    const auto before = std::chrono::system_clock::now();
    for (int i = 0; i < 12; ++i)
        platform->RunFrame();
    // Exact equality holds because the step is passed on as given, while the scene's time is a sum
    // and is compared with a little slack.
    EXPECT_EQ(deltas, std::vector<double>(12, 1.0 / 60));
    EXPECT_DOUBLE_EQ(scene.time.time(), 12.0 / 60);
    ASSERT_EQ(platform->frameTimes().size(), 12u);
    for (double work : platform->frameTimes())
        EXPECT_GT(work, 0);
    ASSERT_TRUE(platform->firstPresent());
    EXPECT_GE(*platform->firstPresent(), before);
}

TEST_F(SdlPlatformWindow, FrameTimesAreKeptOnlyWhenAsked) {
    Open();
    platform->RunFrame();
    EXPECT_TRUE(platform->frameTimes().empty());
}

TEST_F(SdlPlatformWindow, ScreenshotsArePngsOfTheFrame) {
    WriteArt("quads", QuadrantSvg());
    // Five units above and below the centre fill 240 pixels, so a unit is 24 pixels. The sprite at
    // (1, -1) is therefore 24 pixels right of and below the middle, (80, 120).
    AddCamera({0, 0, -10}, 5, {0, 0.25f, 0.5f, 1});
    AddSprite("quads", {4, 4}, {1, -1, 0});
    Open();
    platform->RunFrame();
    std::string error;
    ASSERT_TRUE(platform->SaveScreenshot(art.path() / "shot.png", error)) << error;
    const auto png = PngFile::Read(art.path() / "shot.png", error);
    ASSERT_TRUE(png) << error;
    // No frame has run since the screenshot, so both show the same picture and must match in every
    // pixel.
    const PixelImage frame = platform->ReadPixels();
    ASSERT_EQ(png->width, kWidth);
    ASSERT_EQ(png->height, kHeight);
    EXPECT_EQ(png->pixels, frame.pixels);
    // The sprite is centred at (104, 144); its bottom-right quadrant at (128, 168).
    EXPECT_PRED3(Near, png->Get(128, 168), kYellow, 0);
    // A corner the sprite does not reach shows the camera's background: 0.25 and 0.5 of 255 come
    // to 63.75 and 127.5, hence a tolerance of one for rounding.
    EXPECT_PRED3(Near, png->Get(2, 2), (PixelImage::Rgba{0, 64, 128, 255}), 1);
}

TEST_F(SdlPlatformWindow, AScreenshotThatCannotBeWrittenSaysWhy) {
    Open();
    std::string error;
    // The folder "missing" was never made, so the file cannot be created.
    EXPECT_FALSE(platform->SaveScreenshot(art.path() / "missing" / "shot.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace engine::testing_sdl
