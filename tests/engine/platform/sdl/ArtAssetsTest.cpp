// The shipped art and sounds against the shipped content: every sprite id has a drawing the
// window can rasterise at the sprite's proportions, and every clip id a sound the bank reads
// and the mixer can play without clipping or cutting it short.

#include "app/AssetPaths.h"
#include "engine/platform/sdl/PixelImage.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SoundBank.h"
#include "engine/platform/sdl/SvgRasterizer.h"
#include "engine/platform/sdl/Synthesizer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

fs::path ArtDir() {
    return app::ShippedAssetsDir() / "art";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return Json::parse(in);
}

struct SpriteSize {
    std::string id;
    double width = 0;
    double height = 0;
};

std::vector<SpriteSize> ShippedSprites() {
    const Json catalog = ReadJson(app::ShippedAssetsDir() / "data" / "sprites.json");
    std::vector<SpriteSize> sprites;
    for (const auto& [id, sprite] : catalog.at("sprites").items())
        sprites.push_back(
            {id, sprite.at("size")[0].get<double>(), sprite.at("size")[1].get<double>()});
    if (sprites.empty())
        throw std::runtime_error("no sprites in sprites.json");
    return sprites;
}

// Width over height of the document's viewBox (or its width and height when it has none).
std::optional<double> DocumentAspect(const std::string& svg) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = svg.find('>', open);
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    const std::string tag = svg.substr(open, close - open);
    static const std::regex viewBox(
        R"(viewBox="\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+)\s*")");
    static const std::regex width(R"(\bwidth="([\d.]+)(px)?")");
    static const std::regex height(R"(\bheight="([\d.]+)(px)?")");
    std::smatch box, w, h;
    if (std::regex_search(tag, box, viewBox))
        return std::stod(box[1]) / std::stod(box[2]);
    if (std::regex_search(tag, w, width) && std::regex_search(tag, h, height))
        return std::stod(w[1]) / std::stod(h[1]);
    return std::nullopt;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool AnyVisible(const PixelImage& image) {
    return std::any_of(image.pixels.begin(), image.pixels.end(),
                       [](std::uint32_t p) { return (p >> 24) != 0; });
}

// Rasterised at a quarter of the window's density: the same parse and drawing, at a cost the
// sanitizer build can afford for the big scenery layers.
constexpr double kTestPixelsPerUnit = 25;

TEST(ShippedArt, EverySpriteHasASelfContainedSvgAtItsProportions) {
    for (const SpriteSize& sprite : ShippedSprites()) {
        SCOPED_TRACE(sprite.id);
        const fs::path file = ArtDir() / (sprite.id + ".svg");
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string svg = ReadText(file);
        const std::optional<double> aspect = DocumentAspect(svg);
        ASSERT_TRUE(aspect) << "no viewBox, width or height on the root";
        // A document of other proportions is letterboxed inside the sprite, not stretched.
        const double expected = sprite.width / sprite.height;
        EXPECT_NEAR(*aspect / expected, 1.0, 0.02)
            << "viewBox aspect " << *aspect << ", sprite aspect " << expected;
        // Drawn at start-up on every machine: nothing to fetch, no font to find.
        const std::string lower = Lower(svg);
        for (const char* banned : {"<image", "<text", "href=", "<style", "@import"})
            EXPECT_EQ(lower.find(banned), std::string::npos) << banned;
        // The colour of the missing-art checker would make real art look broken.
        EXPECT_EQ(lower.find("#ff00ff"), std::string::npos);
    }
}

TEST(ShippedArt, EverySpriteRasterisesToVisiblePixels) {
    for (const SpriteSize& sprite : ShippedSprites()) {
        SCOPED_TRACE(sprite.id);
        const int w = std::max(1, static_cast<int>(std::lround(sprite.width * kTestPixelsPerUnit)));
        const int h =
            std::max(1, static_cast<int>(std::lround(sprite.height * kTestPixelsPerUnit)));
        std::string error;
        const auto image = SvgRasterizer::Rasterize(ArtDir() / (sprite.id + ".svg"), w, h, error);
        ASSERT_TRUE(image) << error;
        EXPECT_TRUE(AnyVisible(*image)) << "fully transparent at " << w << " x " << h;
    }
}

// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21).
double Luminance(double r, double g, double b) {
    const auto lin = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A bomb must not melt into the night: from outside its silhouette inwards, on the darkest
// night sky (scripts/make-art/palette.py), each side shows a rim of at least 4 pixels (at 100 per
// unit, as drawn) that stands out from the sky before the dark body starts.
TEST(ShippedArt, TheBombKeepsABoldRimOnTheNightSky) {
    constexpr double kSky[] = {0x0e, 0x16, 0x38};
    const double sky = Luminance(kSky[0], kSky[1], kSky[2]);
    std::string error;
    const auto image = SvgRasterizer::Rasterize(ArtDir() / "bomb.svg", 100, 100, error);
    ASSERT_TRUE(image) << error;
    const auto standsOut = [&](int x, int y) {
        const PixelImage::Rgba p = image->Get(x, y);
        const double a = p.a / 255.0;
        const auto over = [&](double c, double s) { return c * a + s * (1 - a); };
        return Contrast(Luminance(over(p.r, kSky[0]), over(p.g, kSky[1]), over(p.b, kSky[2])),
                        sky) >= 3;
    };
    // From the left, the right and below (the fuse's cap is on top), towards the body's middle.
    const struct {
        const char* side;
        int x, y, dx, dy;
    } rays[] = {{"left", 0, 54, 1, 0}, {"right", 99, 54, -1, 0}, {"below", 50, 99, 0, -1}};
    for (const auto& ray : rays) {
        SCOPED_TRACE(ray.side);
        int x = ray.x;
        int y = ray.y;
        while (!standsOut(x, y) && std::abs(x - 50) + std::abs(y - 54) > 0) {
            x += ray.dx;
            y += ray.dy;
        }
        int rim = 0;
        for (; standsOut(x, y) && std::abs(x - 50) + std::abs(y - 54) > 0; ++rim) {
            x += ray.dx;
            y += ray.dy;
        }
        EXPECT_GE(rim, 4);
    }
}

TEST(ShippedArt, TheAppIconIsASquareDrawing) {
    const fs::path file = ArtDir() / "icon.svg";
    const std::optional<double> aspect = DocumentAspect(ReadText(file));
    ASSERT_TRUE(aspect);
    EXPECT_NEAR(*aspect, 1.0, 0.02);
    std::string error;
    const auto image = SvgRasterizer::Rasterize(file, 64, 64, error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(AnyVisible(*image));
}

class ShippedSounds : public testing::Test {
protected:
    ShippedSounds()
        : clips(ReadJson(app::ShippedAssetsDir() / "data/audio.json")["clips"]),
          bank(SoundBank::Parse(ReadJson(app::ShippedAssetsDir() / "sounds.json"), "sounds.json")) {
    }

    Json clips;
    SoundBank bank;
};

TEST_F(ShippedSounds, EveryClipHasASoundThatFitsIt) {
    for (const auto& [id, seconds] : clips.items()) {
        SCOPED_TRACE(id);
        const SynthSound* sound = bank.Find(id);
        ASSERT_NE(sound, nullptr);
        const float clipLength = seconds.get<float>();
        if (sound->repeat) {
            // The phrase loops; one longer than its clip is never heard to its end.
            EXPECT_LE(sound->length(), clipLength);
        } else {
            // The engine ends the clip on time: anything past it is cut off. What the sound
            // leaves of its clip is silence, and more than a moment of it sounds broken.
            EXPECT_LE(sound->length(), clipLength + 1e-3f);
            EXPECT_LE(clipLength - sound->length(), 2.0f) << "quiet for the rest of its clip";
        }
    }
}

TEST_F(ShippedSounds, MixesAreAudibleAndNeverClip) {
    // A low rate keeps this quick; the tracks' levels add up the same at any rate.
    constexpr int kRate = 11025;
    for (const auto& [id, seconds] : clips.items()) {
        SCOPED_TRACE(id);
        const SynthSound* sound = bank.Find(id);
        ASSERT_NE(sound, nullptr);
        const std::vector<float> samples = Synthesizer::Render(*sound, kRate);
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << "too quiet to hear";
        // Render clips at full scale; reaching it means the tracks' volumes add up past 1.
        EXPECT_LT(peak, 0.999f);
    }
}

// The mixer adds its channels up: a level's music under the loudest effects at once (the win's
// jingles over the count-up) must stay below full scale once the backend's headroom is applied.
TEST_F(ShippedSounds, MusicUnderTheTwoLoudestEffectsStaysBelowFullScale) {
    // At the rate the mixer plays: a square wave's peaks fall on its own samples.
    constexpr int kRate = SdlAudioBackend::kSampleRate;
    float music = 0;
    std::vector<float> effects;
    for (const auto& [id, seconds] : clips.items()) {
        const SynthSound* sound = bank.Find(id);
        ASSERT_NE(sound, nullptr) << id;
        float peak = 0;
        for (float s : Synthesizer::Render(*sound, kRate))
            peak = std::max(peak, std::fabs(s));
        if (id.starts_with("music_"))
            music = std::max(music, peak);
        else
            effects.push_back(peak);
    }
    ASSERT_GE(effects.size(), 2u);
    std::sort(effects.rbegin(), effects.rend());
    const float worst = (music + effects[0] + effects[1]) * SdlAudioBackend::kMixGain;
    EXPECT_LT(worst, 1.0f) << "music " << music << ", effects " << effects[0] << " and "
                           << effects[1];
    // Not so much headroom that the game goes quiet: the loudest effect alone stays well up.
    EXPECT_GT(effects[0] * SdlAudioBackend::kMixGain, 0.3f);
}

} // namespace
} // namespace engine
