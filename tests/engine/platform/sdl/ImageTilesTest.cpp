#include "SdlTestSupport.h"

#include "engine/platform/sdl/ImageTiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

void PrintTo(const ImageTile& t, std::ostream* os) {
    *os << "{" << t.x << ", " << t.y << ", " << t.width << " x " << t.height
        << (t.opaque ? ", opaque}" : "}");
}

namespace testing_sdl {
namespace {

// Clear pixels keep a colour (the rasteriser gives them a neighbour's): only alpha counts.
constexpr std::uint32_t kClear = 0x00FF8040u;
constexpr std::uint32_t kSolid = 0xFF102030u;
constexpr std::uint32_t kGlass = 0x80102030u;
constexpr std::uint32_t kFaint = 0x01102030u;  // the least that shows
constexpr std::uint32_t kAlmost = 0xFE102030u; // the least that lets something through

// Cells of 4 pixels keep the images tiny; a 10 x 6 image is three columns (4, 4 and a short 2)
// and two rows (4 and a short 2).
constexpr int kCell = 4;

struct Paint {
    int x, y, width, height;
    std::uint32_t pixel;
};

struct Cutting {
    const char* name;
    int width, height;
    std::uint32_t fill;
    std::vector<Paint> paints;
    std::vector<ImageTile> tiles;
};

PixelImage Draw(const Cutting& c) {
    PixelImage image(c.width, c.height, c.fill);
    for (const Paint& p : c.paints)
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x)
                image.at(x, y) = p.pixel;
    return image;
}

class ImageCutting : public testing::TestWithParam<Cutting> {};

TEST_P(ImageCutting, LeavesOutClearCellsAndMergesAlikeNeighboursOfARow) {
    EXPECT_EQ(ImageTiles::Cut(Draw(GetParam()), kCell), GetParam().tiles);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCutting,
    testing::Values(
        Cutting{"Empty", 0, 0, kSolid, {}, {}}, Cutting{"NoWidth", 0, 5, kSolid, {}, {}},
        Cutting{"AllClear", 10, 6, kClear, {}, {}},
        Cutting{"AllOpaque", 10, 6, kSolid, {}, {{0, 0, 10, 6, true}}},
        Cutting{"AllTranslucent", 10, 6, kGlass, {}, {{0, 0, 10, 6, false}}},
        Cutting{"SmallerThanACell", 3, 2, kSolid, {}, {{0, 0, 3, 2, true}}},
        // Every cell holds clear and solid pixels: none is left out, none is opaque.
        Cutting{"ClearStripesInEveryCell",
                10,
                6,
                kSolid,
                {{0, 0, 10, 1, kClear}, {0, 4, 10, 1, kClear}},
                {{0, 0, 10, 6, false}}},
        Cutting{"MixedRows",
                10,
                6,
                kClear,
                {{0, 0, 8, 4, kSolid}, {4, 4, 6, 2, kGlass}},
                {{0, 0, 8, 4, true}, {4, 4, 6, 2, false}}},
        // Alike cells merge only when they touch; a clear cell between them splits the run.
        Cutting{"AlternatingCells",
                10,
                6,
                kSolid,
                {{4, 0, 4, 4, kGlass},
                 {0, 4, 4, 2, kGlass},
                 {4, 4, 4, 2, kClear},
                 {8, 4, 2, 2, kGlass}},
                {{0, 0, 4, 4, true},
                 {4, 0, 4, 4, false},
                 {8, 0, 2, 4, true},
                 {0, 4, 4, 2, false},
                 {8, 4, 2, 2, false}}},
        Cutting{
            "ARowWithNothingInIt", 10, 6, kClear, {{0, 4, 10, 2, kSolid}}, {{0, 4, 10, 2, true}}},
        Cutting{"OneFaintPixel", 10, 6, kClear, {{5, 1, 1, 1, kFaint}}, {{4, 0, 4, 4, false}}},
        Cutting{"OneFaintPixelInTheLastCorner",
                10,
                6,
                kClear,
                {{9, 5, 1, 1, kFaint}},
                {{8, 4, 2, 2, false}}},
        Cutting{"OneSeeThroughPixel",
                10,
                6,
                kSolid,
                {{6, 2, 1, 1, kAlmost}},
                {{0, 0, 4, 4, true}, {4, 0, 4, 4, false}, {8, 0, 2, 4, true}, {0, 4, 10, 2, true}}},
        Cutting{"OneClearPixelInTheLastCorner",
                10,
                6,
                kSolid,
                {{9, 5, 1, 1, kClear}},
                {{0, 0, 10, 4, true}, {0, 4, 8, 2, true}, {8, 4, 2, 2, false}}}),
    ByName());

// Whatever the image and the cell, the pieces lie inside the image without overlapping, every
// pixel that shows is in one, and an opaque piece holds only opaque pixels.
TEST(ImageTiles, CoverEveryVisiblePixelOnceAndOpaqueOnesHideAll) {
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    struct Shape {
        int width, height, cell;
    };
    for (const Shape s : {Shape{130, 70, ImageTiles::kCell}, Shape{37, 23, 5}, Shape{9, 9, 1},
                          Shape{16, 12, 4}, Shape{7, 5, 0}}) {
        // Blotches of clear, solid and glass over a clear image, so that cells of every kind
        // and runs of them appear.
        PixelImage image(s.width, s.height, kClear);
        for (int blotch = 0; blotch < 12; ++blotch) {
            const std::uint32_t kinds[] = {kClear, kSolid, kSolid, kGlass, kFaint};
            const std::uint32_t pixel = kinds[next() % 5];
            const int x0 = static_cast<int>(next() % static_cast<std::uint32_t>(s.width));
            const int y0 = static_cast<int>(next() % static_cast<std::uint32_t>(s.height));
            const int w = 1 + static_cast<int>(next() % 40), h = 1 + static_cast<int>(next() % 30);
            for (int y = y0; y < std::min(s.height, y0 + h); ++y)
                for (int x = x0; x < std::min(s.width, x0 + w); ++x)
                    image.at(x, y) = pixel;
        }
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << ", cell " << s.cell);
        std::vector<int> covered(image.pixels.size(), 0);
        for (const ImageTile& t : ImageTiles::Cut(image, s.cell)) {
            ASSERT_TRUE(t.x >= 0 && t.y >= 0 && t.width > 0 && t.height > 0 &&
                        t.x + t.width <= s.width && t.y + t.height <= s.height)
                << testing::PrintToString(t);
            for (int y = t.y; y < t.y + t.height; ++y)
                for (int x = t.x; x < t.x + t.width; ++x) {
                    ++covered[static_cast<std::size_t>(y * s.width + x)];
                    EXPECT_TRUE(!t.opaque || image.at(x, y) >> 24 == 0xFFu)
                        << x << ", " << y << " lets through in " << testing::PrintToString(t);
                }
        }
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const int times = covered[static_cast<std::size_t>(y * s.width + x)];
                const bool shows = image.at(x, y) >> 24 != 0;
                EXPECT_TRUE(shows ? times == 1 : times <= 1)
                    << x << ", " << y << (shows ? " shows" : " is clear") << ", in " << times
                    << " pieces";
            }
    }
}

} // namespace
} // namespace testing_sdl
} // namespace engine
