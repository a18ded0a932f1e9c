#include "SdlTestSupport.h"

#include "engine/platform/sdl/SoftwareCompositor.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine::testing_sdl {
namespace {

std::uint32_t Argb(int a, int r, int g, int b) {
    return PixelImage::Pack({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)});
}

std::string Hex(std::uint32_t pixel) {
    std::ostringstream os;
    os << "0x" << std::hex << std::setw(8) << std::setfill('0') << pixel;
    return os.str();
}

// SDL_BLENDMODE_BLEND in exact arithmetic, each channel rounded to the nearest level:
// colour (s a + d (255 - a)) / 255, alpha a + d_a (255 - a) / 255.
std::uint32_t ExactOver(std::uint32_t source, std::uint32_t target) {
    const PixelImage::Rgba s = PixelImage::Unpack(source), d = PixelImage::Unpack(target);
    const double a = s.a;
    auto colour = [a](int sc, int dc) {
        return static_cast<int>(std::lround((sc * a + dc * (255 - a)) / 255));
    };
    const int alpha = static_cast<int>(std::lround(a + d.a * (255 - a) / 255));
    return Argb(alpha, colour(s.r, d.r), colour(s.g, d.g), colour(s.b, d.b));
}

TEST(SoftwareCompositorOver, RoundsTheBlendToTheNearestLevelAtEveryAlpha) {
    // Channels at both ends and in between, over targets opaque, clear and half covered.
    const std::uint32_t sources[] = {Argb(0, 255, 255, 255), Argb(0, 200, 13, 77), Argb(0, 0, 0, 0),
                                     Argb(0, 1, 254, 128)};
    const std::uint32_t targets[] = {Argb(255, 0, 0, 0),   Argb(255, 255, 255, 255),
                                     Argb(0, 0, 0, 0),     Argb(128, 90, 180, 3),
                                     Argb(1, 254, 1, 127), Argb(254, 37, 211, 99)};
    for (int a = 0; a < 256; ++a)
        for (std::uint32_t colour : sources)
            for (std::uint32_t target : targets) {
                const std::uint32_t source = colour | static_cast<std::uint32_t>(a) << 24;
                EXPECT_EQ(Hex(SoftwareCompositor::Over(source, target)),
                          Hex(ExactOver(source, target)))
                    << Hex(source) << " over " << Hex(target);
            }
}

TEST(SoftwareCompositorOver, AClearSourceLeavesTheTargetAndAnOpaqueOneReplacesIt) {
    const std::uint32_t target = Argb(77, 10, 20, 30);
    EXPECT_EQ(SoftwareCompositor::Over(Argb(0, 255, 255, 255), target), target);
    EXPECT_EQ(SoftwareCompositor::Over(Argb(255, 1, 2, 3), target), Argb(255, 1, 2, 3));
}

// A target whose rows are longer than its width, inside a guard band a pixel wide above,
// below and to the left (and to the right, the rows' slack): a pixel drawn outside the
// target changes a guard.
class GuardedTarget {
public:
    static constexpr std::uint32_t kGuard = 0xDEADBEEFu;

    GuardedTarget(int width, int height, int slack = 3)
        : width_(width), height_(height), pitch_(width + slack),
          buffer_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height + 2), kGuard) {
        // Each pixel of the target distinct, so a blend landing a pixel off shows.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                At(x, y) = Argb(255 - (x * 7 + y) % 200, (x * 37) % 256, (y * 53) % 256,
                                (x * y * 11) % 256);
    }

    SoftwareCompositor::Pixels pixels() { return {&At(0, 0), width_, height_, pitch_}; }
    // Any pixel of the buffer: x from -1 to width + slack - 2, y from -1 to height.
    std::uint32_t& At(int x, int y) {
        return buffer_[static_cast<std::size_t>((y + 1) * pitch_ + x + 1)];
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return pitch_; }

    // Every pixel of the buffer that differs from the other's.
    std::string Differences(GuardedTarget& other) {
        std::ostringstream os;
        for (int y = -1; y <= height_; ++y)
            for (int x = -1; x < pitch_ - 1; ++x)
                if (At(x, y) != other.At(x, y))
                    os << " (" << x << ", " << y << "): " << Hex(At(x, y)) << " not "
                       << Hex(other.At(x, y)) << (Inside(x, y) ? "" : " (a guard)");
        return os.str();
    }

private:
    int width_, height_, pitch_;
    std::vector<std::uint32_t> buffer_;
};

// A source picture whose rows are also longer than its width, the slack filled with opaque
// pixels that must never be drawn.
struct Picture {
    int width = 0, height = 0, pitch = 0;
    std::vector<std::uint32_t> pixels;

    Picture(int w, int h, const std::vector<std::uint32_t>& kinds)
        : width(w), height(h), pitch(w + 2),
          pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h), 0xFF00FF00u) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x, y) = kinds[static_cast<std::size_t>(y * w + x) % kinds.size()];
    }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * pitch + x)]; }
    SoftwareCompositor::Source source() const { return {pixels.data(), width, height, pitch}; }
};

// The target as Blend should leave it: Over (or a copy) where the source lies, nothing else.
void BlendByHand(GuardedTarget& target, Picture& picture, int x, int y, bool opaque) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            if (target.Inside(x + px, y + py)) {
                std::uint32_t& pixel = target.At(x + px, y + py);
                pixel = opaque ? picture.at(px, py) : ExactOver(picture.at(px, py), pixel);
            }
}

// Runs of four clear and four opaque pixels (which the blend skips or copies four at a time)
// and groups mixing clear, opaque and translucent ones at the edge alphas.
const std::vector<std::uint32_t> kMixedRow = {
    Argb(0, 255, 0, 0),     Argb(0, 0, 255, 0),     Argb(0, 9, 9, 9),      Argb(0, 255, 255, 255),
    Argb(255, 200, 10, 10), Argb(255, 10, 200, 10), Argb(255, 0, 0, 0),    Argb(255, 255, 255, 9),
    Argb(0, 40, 40, 40),    Argb(255, 1, 2, 3),     Argb(128, 250, 5, 60), Argb(1, 255, 255, 255),
    Argb(254, 3, 4, 5),     Argb(60, 90, 120, 150), Argb(200, 0, 255, 0),  Argb(128, 255, 255, 255),
    Argb(30, 255, 0, 255)};

struct RowCase {
    const char* name;
    std::vector<std::uint32_t> row;
};

class SoftwareCompositorRows : public testing::TestWithParam<RowCase> {};

// Four pixels at a time, then one by one for the rest: both must give Over exactly.
TEST_P(SoftwareCompositorRows, BlendEveryPixelAsOverDoesWhateverTheLength) {
    for (const int length : {1, 3, 4, 5, 17}) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(testing::Message() << length << " pixels" << (opaque ? ", opaque" : ""));
            Picture picture(length, 2, GetParam().row);
            GuardedTarget target(length, 2), expected(length, 2);
            SoftwareCompositor::Blend(target.pixels(), picture.source(), 0, 0, opaque);
            BlendByHand(expected, picture, 0, 0, opaque);
            EXPECT_EQ(target.Differences(expected), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareCompositorRows,
    testing::Values(RowCase{"Mixed", kMixedRow},
                    // Shifted by one: the runs of four straddle the groups the blend takes.
                    RowCase{"MixedShifted", {kMixedRow.begin() + 1, kMixedRow.end()}},
                    RowCase{"AllTranslucent",
                            {Argb(128, 255, 0, 0), Argb(1, 0, 0, 255), Argb(254, 0, 255, 0)}},
                    RowCase{"OpaqueAndClear", {Argb(255, 1, 1, 1), Argb(0, 255, 255, 255)}},
                    RowCase{"OneTranslucentInOpaque",
                            {Argb(255, 5, 5, 5), Argb(255, 6, 6, 6), Argb(128, 7, 7, 7),
                             Argb(255, 8, 8, 8), Argb(255, 9, 9, 9)}}),
    ByName());

struct Placement {
    const char* name;
    int x, y;
};

class SoftwareCompositorClipping : public testing::TestWithParam<Placement> {
protected:
    static constexpr int kWidth = 9, kHeight = 6;
    // 5 x 4: larger than nothing, smaller than the target, with pixels of every kind.
    Picture picture{5, 4, kMixedRow};
};

TEST_P(SoftwareCompositorClipping, BlendTouchesOnlyWhereTheSourceOverlapsTheTarget) {
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "blended");
        GuardedTarget drawn{kWidth, kHeight}, wanted{kWidth, kHeight};
        SoftwareCompositor::Blend(drawn.pixels(), picture.source(), GetParam().x, GetParam().y,
                                  opaque);
        BlendByHand(wanted, picture, GetParam().x, GetParam().y, opaque);
        EXPECT_EQ(drawn.Differences(wanted), "");
    }
}

TEST_P(SoftwareCompositorClipping, FillIsOverOfTheColourOnEachPixelOfTheRect) {
    const std::uint32_t colours[] = {Argb(255, 10, 20, 30), Argb(128, 250, 0, 90),
                                     Argb(1, 255, 255, 255), Argb(254, 0, 0, 0)};
    for (const std::uint32_t colour : colours) {
        SCOPED_TRACE(Hex(colour));
        GuardedTarget drawn{kWidth, kHeight}, wanted{kWidth, kHeight};
        SoftwareCompositor::Fill(drawn.pixels(), colour, GetParam().x, GetParam().y, 5, 4);
        Picture plain(5, 4, {colour});
        BlendByHand(wanted, plain, GetParam().x, GetParam().y, false);
        EXPECT_EQ(drawn.Differences(wanted), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareCompositorClipping,
    testing::Values(Placement{"Inside", 2, 1}, Placement{"AtTheOrigin", 0, 0},
                    Placement{"InTheFarCorner", 4, 2}, Placement{"OffTheLeft", -3, 1},
                    Placement{"OffTheTop", 2, -2}, Placement{"OffTheRight", 7, 1},
                    Placement{"OffTheBottom", 1, 4}, Placement{"OffTopAndLeft", -4, -3},
                    Placement{"OffBottomAndRight", 8, 5}, Placement{"WhollyLeft", -5, 1},
                    Placement{"WhollyAbove", 1, -4}, Placement{"WhollyRight", 9, 1},
                    Placement{"WhollyBelow", 1, 6}, Placement{"FarAway", -100000, 100000}),
    ByName());

TEST(SoftwareCompositorClipping, ASourceLargerThanTheTargetCoversItAndNothingMore) {
    Picture picture(14, 10, kMixedRow);
    GuardedTarget drawn(9, 6), wanted(9, 6);
    SoftwareCompositor::Blend(drawn.pixels(), picture.source(), -2, -3, false);
    BlendByHand(wanted, picture, -2, -3, false);
    EXPECT_EQ(drawn.Differences(wanted), "");
}

TEST(SoftwareCompositorFill, CoversRectsWiderThanItsRowOfColourAndSkipsWhatShowsNothing) {
    struct Rect {
        const char* name;
        std::uint32_t colour;
        int x, y, width, height;
        bool draws;
    };
    const Rect rects[] = {
        {"AcrossTheWholeTarget", Argb(100, 1, 2, 3), -5, -1, 700, 5, true},
        {"LongerThanItsChunk", Argb(255, 9, 8, 7), 3, 1, 300, 1, true},
        {"AClearColour", Argb(0, 255, 255, 255), 0, 0, 600, 3, false},
        {"NoWidth", Argb(200, 255, 255, 255), 10, 0, 0, 3, false},
        {"NegativeSize", Argb(200, 255, 255, 255), 10, 2, -4, -2, false},
    };
    for (const Rect& r : rects) {
        SCOPED_TRACE(r.name);
        // Wider than the 256 pixels of colour the fill blends at a time.
        GuardedTarget drawn(600, 3), wanted(600, 3);
        SoftwareCompositor::Fill(drawn.pixels(), r.colour, r.x, r.y, r.width, r.height);
        if (r.draws) {
            Picture plain(r.width, r.height, {r.colour});
            BlendByHand(wanted, plain, r.x, r.y, false);
        }
        EXPECT_EQ(drawn.Differences(wanted), "");
    }
}

// SDL's own blit of a straight-alpha ARGB8888 surface with SDL_BLENDMODE_BLEND: what the frame
// would have shown had SDL drawn it. SDL rounds its own way, so within 2 levels.
TEST(SoftwareCompositorAgainstSdl, BlendsAsSdlsBlitDoes) {
    constexpr int kW = 7, kH = 3;
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    auto make = [] {
        return Surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888),
                       &SDL_FreeSurface);
    };
    Surface source = make(), target = make();
    ASSERT_TRUE(source && target) << SDL_GetError();
    ASSERT_EQ(SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_BLEND), 0);
    const std::vector<std::uint32_t> sources = {
        Argb(0, 255, 0, 0),   Argb(1, 255, 255, 255),  Argb(64, 255, 0, 0),
        Argb(128, 0, 255, 0), Argb(128, 13, 140, 250), Argb(200, 250, 250, 5),
        Argb(254, 0, 0, 255), Argb(255, 90, 60, 30),   Argb(100, 0, 0, 0)};
    const std::vector<std::uint32_t> targets = {Argb(255, 255, 255, 255), Argb(255, 0, 0, 0),
                                                Argb(255, 30, 160, 220), Argb(128, 128, 64, 200),
                                                Argb(0, 10, 10, 10)};
    auto pixel = [](SDL_Surface& s, int x, int y) -> std::uint32_t& {
        return static_cast<std::uint32_t*>(s.pixels)[y * (s.pitch / 4) + x];
    };
    std::vector<std::uint32_t> ours(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kW + x);
            pixel(*source, x, y) = sources[(i * 5) % sources.size()];
            pixel(*target, x, y) = ours[i] = targets[(i * 3) % targets.size()];
        }
    SoftwareCompositor::Blend(
        {ours.data(), kW, kH, kW},
        {static_cast<const std::uint32_t*>(source->pixels), kW, kH, source->pitch / 4}, 0, 0,
        false);
    ASSERT_EQ(SDL_BlitSurface(source.get(), nullptr, target.get(), nullptr), 0) << SDL_GetError();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const PixelImage::Rgba sdl = PixelImage::Unpack(pixel(*target, x, y));
            const PixelImage::Rgba mine =
                PixelImage::Unpack(ours[static_cast<std::size_t>(y * kW + x)]);
            EXPECT_PRED3(Near, mine, sdl, 2)
                << Hex(pixel(*source, x, y)) << " at " << x << ", " << y;
        }
}

} // namespace
} // namespace engine::testing_sdl
