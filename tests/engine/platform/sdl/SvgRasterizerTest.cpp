/*
 * Tests three ways pixels pass between formats: SVG files drawn to an image of a given size,
 * colours premultiplied by alpha and restored, and PNG files written and read back. Colours are
 * compared with straight alpha, within a small tolerance where rounding can lose a level. The
 * failure tests expect an empty or false result together with a filled error text, in a string
 * that the caller owns and clears between attempts.
 */
#include "SdlTestSupport.h"

#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/SvgRasterizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace engine::testing_sdl {
namespace {

using Rgba = PixelImage::Rgba;

class SvgFiles : public testing::Test {
protected:
    std::optional<PixelImage> Rasterize(const std::string& svg, int w, int h) {
        // Each call overwrites the same art.svg in the fixture's own directory, so a test can
        // rasterize several documents in turn.
        dir.Write("art.svg", svg);
        return SvgRasterizer::Rasterize(dir.path() / "art.svg", w, h, error);
    }
    TempDir dir;
    std::string error;
};

TEST_F(SvgFiles, GiveStraightAlphaAtTheRequestedSize) {
    const auto image = Rasterize(SolidSvg("#ff0000", 0.5f), 12, 7);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 12);
    EXPECT_EQ(image->height, 7);
    // Cairo holds (128, 0, 0, 128); straight alpha is full red at half cover.
    EXPECT_PRED3(Near, image->Get(6, 3), (Rgba{255, 0, 0, 128}), 1);
    // The corner must match the middle: the art covers the image to its edge without fading there.
    EXPECT_PRED3(Near, image->Get(0, 0), (Rgba{255, 0, 0, 128}), 1);
}

TEST_F(SvgFiles, KeepTheirAspectUnlessToldNotTo) {
    // A square document in a wide image: centred, with clear bands left and right whose
    // colour is the art's own (so filtering at the edge does not darken it).
    const auto image = Rasterize(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
        R"(<rect width="10" height="10" fill="#0000ff"/></svg>)",
        30, 10);
    ASSERT_TRUE(image) << error;
    // At scale 1 the 10 pixel square fills columns 10 to 19 of the 30. Columns 9 and 20, checked
    // below, are the nearest clear ones and must still hold blue with alpha 0.
    EXPECT_PRED3(Near, image->Get(15, 5), kBlue, 0);
    EXPECT_EQ(image->Get(2, 5).a, 0);
    EXPECT_EQ(image->Get(27, 5).a, 0);
    EXPECT_PRED3(Near, image->Get(9, 5), (Rgba{0, 0, 255, 0}), 0);
    EXPECT_PRED3(Near, image->Get(20, 5), (Rgba{0, 0, 255, 0}), 0);
}

TEST_F(SvgFiles, ThatAreMissingOrBrokenSayWhy) {
    EXPECT_FALSE(SvgRasterizer::Rasterize(dir.path() / "none.svg", 8, 8, error));
    EXPECT_FALSE(error.empty());
    // Cleared before each attempt, or the text of the previous failure would satisfy the next
    // check.
    error.clear();
    EXPECT_FALSE(Rasterize("<svg <<<", 8, 8));
    EXPECT_FALSE(error.empty());
    error.clear();
    // The document itself is valid here; the zero width alone must make the call fail.
    EXPECT_FALSE(Rasterize(SolidSvg("#ffffff"), 0, 8));
    EXPECT_FALSE(error.empty());
}

TEST(PixelImage, PremultipliesAndBackWithoutDrift) {
    const Rgba cases[] = {
        {255, 0, 0, 128}, {10, 200, 30, 255}, {0, 0, 0, 0}, {255, 255, 255, 1}, {90, 60, 30, 200}};
    for (const Rgba& c : cases) {
        // For {90, 60, 30, 200} red is stored as 90 * 200 / 255, about 71, and comes back as 71 *
        // 255 / 200, about 90.5, so it may differ by one level.
        const std::uint32_t pre = PixelImage::Premultiply(PixelImage::Pack(c));
        unsigned char bytes[4];
        std::memcpy(bytes, &pre, 4);
        const PixelImage back = PixelImage::FromPremultiplied(bytes, 1, 1, 4);
        const Rgba got = back.Get(0, 0);
        EXPECT_EQ(got.a, c.a);
        // Nothing of a clear pixel's colour survives premultiplying; of the others a channel
        // keeps a/255 of its levels, so that much can be lost.
        const Rgba expected = c.a ? c : Rgba{};
        // The tolerance is an integer division: alpha 200 and 128 both allow one level. A clear
        // pixel must match exactly, and testing the alpha first also avoids dividing by zero.
        EXPECT_PRED3(Near, got, expected, c.a ? 255 / c.a : 0) << int{c.a};
    }
}

TEST(PngFile, WritesAndReadsBackTheSamePixels) {
    TempDir dir;
    // Width and height differ, and the marked pixels lie in different rows and columns, so swapped
    // axes or a flipped image would show.
    PixelImage image(3, 2, PixelImage::Pack(kWhite));
    image.at(0, 0) = PixelImage::Pack(kRed);
    image.at(2, 1) = PixelImage::Pack({0, 128, 255, 255});
    image.at(1, 1) = PixelImage::Pack({255, 0, 0, 128});
    std::string error;
    ASSERT_TRUE(PngFile::Write(dir.path() / "shot.png", image, error)) << error;
    const auto back = PngFile::Read(dir.path() / "shot.png", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width, 3);
    ASSERT_EQ(back->height, 2);
    EXPECT_PRED3(Near, back->Get(0, 0), kRed, 0);
    EXPECT_PRED3(Near, back->Get(1, 0), kWhite, 0);
    EXPECT_PRED3(Near, back->Get(2, 1), (Rgba{0, 128, 255, 255}), 0);
    EXPECT_PRED3(Near, back->Get(1, 1), (Rgba{255, 0, 0, 128}), 1);
}

TEST(PngFile, SaysWhyItCannotWriteOrRead) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(PngFile::Write(dir.path() / "no" / "such" / "dir.png", PixelImage(1, 1), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(PngFile::Write(dir.path() / "empty.png", PixelImage(), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    dir.Write("fake.png", "not a png");
    EXPECT_FALSE(PngFile::Read(dir.path() / "fake.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace engine::testing_sdl
