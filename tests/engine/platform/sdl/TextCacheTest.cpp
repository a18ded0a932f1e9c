/*
 * Tests finding the font and a cache that turns strings into textures, keyed by text, size and
 * alignment. The cache evicts the least recently used entries beyond its capacity, but keeps those
 * requested in the current frame until the next BeginFrame. The tests tell a cached texture from a
 * new one by comparing pointers and by the number of entries. Empty text or an unusable font gives
 * a null texture.
 */
#include "SdlTestSupport.h"

#include "engine/platform/sdl/FontLocator.h"
#include "engine/platform/sdl/TextCache.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace engine::testing_sdl {
namespace {

using Align = TextCache::Align;

// A software renderer on a surface of its own: no window needed.
class TextCacheFixture : public testing::Test {
protected:
    TextCacheFixture() {
        UseDummyDrivers();
        // The renderer draws into this surface, so the surface is created first and outlives it.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~TextCacheFixture() override {
        // Destroyed before the surface it draws into.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(FontLocator, FindsDejaVuSans) {
    for (bool bold : {false, true}) {
        const std::filesystem::path font = FontLocator::DejaVuSans(bold);
        EXPECT_TRUE(std::filesystem::is_regular_file(font)) << font;
        EXPECT_NE(font.filename().string().find(bold ? "Bold" : "DejaVuSans"), std::string::npos)
            << font;
    }
}

TEST_F(TextCacheFixture, RendersEachStringOnceAndKeepsIt) {
    TextCache cache(*renderer, FontLocator::DejaVuSans(false));
    ASSERT_TRUE(cache.hasFont());
    // Held by reference across the later Get calls, so entries must stay where they are while
    // others are added.
    const TextCache::Texture& first = cache.Get("Score", 20, Align::Center);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_GT(first.width, 20);
    EXPECT_GT(first.height, 15);
    EXPECT_EQ(cache.Get("Score", 20, Align::Center).texture, first.texture);
    EXPECT_EQ(cache.size(), 1u);
    // Another size or alignment is another texture.
    EXPECT_NE(cache.Get("Score", 40, Align::Center).texture, first.texture);
    EXPECT_NE(cache.Get("Score", 20, Align::Left).texture, first.texture);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_GT(cache.Get("Score", 40, Align::Center).width, first.width);
}

TEST_F(TextCacheFixture, LinesSplitAtNewlines) {
    TextCache cache(*renderer, FontLocator::DejaVuSans(false));
    // Copies are enough here, as only the measured sizes are compared.
    const TextCache::Texture one = cache.Get("Level", 20, Align::Left);
    const TextCache::Texture two = cache.Get("Level\nLevel", 20, Align::Left);
    EXPECT_EQ(two.width, one.width);
    // Two pixels of slack allow for rounding in the height of a line.
    EXPECT_GE(two.height, 2 * one.height - 2);
}

TEST_F(TextCacheFixture, DropsTheLeastRecentlyUsedBeyondItsCapacity) {
    TextCache cache(*renderer, FontLocator::DejaVuSans(false), 2);
    cache.Get("a", 20, Align::Center);
    cache.Get("b", 20, Align::Center);
    cache.Get("a", 20, Align::Center); // a is now the most recent
    // With room for two, this pushes out b: the second request for a made b the oldest, although a
    // was added first.
    cache.Get("c", 20, Align::Center);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.Contains("a", 20, Align::Center));
    EXPECT_FALSE(cache.Contains("b", 20, Align::Center));
    EXPECT_TRUE(cache.Contains("c", 20, Align::Center));
}

TEST_F(TextCacheFixture, KeepsEveryStringOfTheFrameTillTheNextOne) {
    TextCache cache(*renderer, FontLocator::DejaVuSans(false), 2);
    cache.BeginFrame();
    // Three strings in one frame: its draws are recorded before they are drawn.
    const TextCache::Texture& a = cache.Get("a", 20, Align::Center);
    cache.Get("b", 20, Align::Center);
    cache.Get("c", 20, Align::Center);
    // One over the capacity of 2, because nothing requested in this frame may be dropped yet.
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(cache.Contains("a", 20, Align::Center));
    EXPECT_NE(a.texture, nullptr);
    // The next frame goes back to the capacity, the least recently used first.
    cache.BeginFrame();
    cache.Get("d", 20, Align::Center);
    // The frame's end lifts the protection from a, b and c. With d added there are four entries,
    // and the two oldest, a and b, make way.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.Contains("a", 20, Align::Center));
    EXPECT_FALSE(cache.Contains("b", 20, Align::Center));
    EXPECT_TRUE(cache.Contains("c", 20, Align::Center));
    EXPECT_TRUE(cache.Contains("d", 20, Align::Center));
}

TEST_F(TextCacheFixture, EmptyTextsHaveNoTexture) {
    TextCache cache(*renderer, FontLocator::DejaVuSans(false));
    // A null texture is a normal answer for empty text, and it takes up no entry in the cache.
    EXPECT_EQ(cache.Get("", 20, Align::Center).texture, nullptr);
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextCacheFixture, WithoutAFontItSaysSoOnceAndDrawsNothing) {
    // Capturing starts before the cache is built, so a message printed by the constructor is
    // included.
    testing::internal::CaptureStderr();
    TextCache cache(*renderer, "/nowhere/font.ttf");
    EXPECT_FALSE(cache.hasFont());
    EXPECT_EQ(cache.Get("Hello", 20, Align::Center).texture, nullptr);
    // Asked twice, since a missing font must not be reported again on each draw.
    EXPECT_EQ(cache.Get("Hello", 20, Align::Center).texture, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("/nowhere/font.ttf"), std::string::npos);
}

} // namespace
} // namespace engine::testing_sdl
