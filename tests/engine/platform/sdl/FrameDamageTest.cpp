#include "engine/platform/sdl/FrameDamage.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Rect = DrawOp::Rect;
constexpr int kW = 200, kH = 300;

DrawOp Clear(std::uint32_t colour = 0xFF336699u) {
    DrawOp op;
    op.kind = DrawOp::Kind::Clear;
    op.colour = colour;
    op.bounds = {0, 0, kW, kH};
    return op;
}

DrawOp Blend(std::uint64_t picture, Rect at) {
    DrawOp op;
    op.kind = DrawOp::Kind::Blend;
    op.picture = picture;
    op.bounds = at;
    return op;
}

DrawOp Copy(std::uint64_t picture, Rect at) {
    DrawOp op = Blend(picture, at);
    op.kind = DrawOp::Kind::Copy;
    op.dst[0] = static_cast<float>(at.x);
    op.dst[1] = static_cast<float>(at.y);
    return op;
}

// A frame: the clear, a row of pieces of a layer, a hero, a label copied through SDL.
std::vector<DrawOp> Frame() {
    std::vector<DrawOp> ops{Clear()};
    for (int i = 0; i < 3; ++i)
        ops.push_back(Blend(10 + i, {i * 64, 0, 64, 64}));
    ops.push_back(Blend(20, {90, 200, 20, 20}));
    ops.push_back(Copy(30, {10, 250, 40, 12}));
    return ops;
}

bool Covers(const std::vector<Rect>& rects, int x, int y) {
    for (const Rect& r : rects)
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h)
            return true;
    return false;
}

struct Change {
    const char* name;
    std::function<void(std::vector<DrawOp>&)> edit;
    enum { Nothing, All, Rects } expect;
    // Pixels that must be composed again, and pixels that need not be.
    std::vector<std::pair<int, int>> damaged;
    std::vector<std::pair<int, int>> untouched;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class FrameDamageChanges : public testing::TestWithParam<Change> {};

TEST_P(FrameDamageChanges, ComposeAgainOnlyWhatTheDifferingDrawsCover) {
    const Change& c = GetParam();
    const std::vector<DrawOp> before = Frame();
    std::vector<DrawOp> after = Frame();
    c.edit(after);
    FrameDamage damage;
    damage.Compare(before, after, kW, kH);
    switch (c.expect) {
    case Change::Nothing:
        EXPECT_TRUE(damage.nothing());
        EXPECT_FALSE(damage.all());
        break;
    case Change::All:
        EXPECT_TRUE(damage.all());
        break;
    case Change::Rects:
        ASSERT_FALSE(damage.all());
        ASSERT_FALSE(damage.nothing());
        EXPECT_LE(damage.rects().size(), FrameDamage::kMostRects);
        for (const Rect& r : damage.rects()) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, kW);
            EXPECT_LE(r.y + r.h, kH);
        }
        break;
    }
    for (auto [x, y] : c.damaged)
        EXPECT_TRUE(damage.all() || Covers(damage.rects(), x, y)) << x << ", " << y;
    for (auto [x, y] : c.untouched)
        EXPECT_FALSE(damage.all() || Covers(damage.rects(), x, y)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDamageChanges,
    testing::Values(
        Change{"SameFrame", [](auto&) {}, Change::Nothing, {}, {{100, 100}}},
        Change{
            "NewBackground", [](auto& ops) { ops[0] = Clear(0xFF000000u); }, Change::All, {}, {}},
        // The hero moves 10 pixels right: where it was and where it is now, nothing else.
        Change{"HeroMoves",
               [](auto& ops) { ops[4].bounds.x += 10; },
               Change::Rects,
               {{90, 200}, {119, 219}},
               {{30, 30}, {150, 100}, {20, 255}}},
        // Two pieces side by side swap their order: one of them is drawn again.
        Change{"TwoDrawsSwap",
               [](auto& ops) { std::swap(ops[1], ops[2]); },
               Change::Rects,
               {},
               {{150, 10}, {100, 210}}},
        // The hero goes under the layer's pieces: only where it is.
        Change{"ADrawGoesUnderOthers",
               [](auto& ops) {
                   const DrawOp hero = ops[4];
                   ops.erase(ops.begin() + 4);
                   ops.insert(ops.begin() + 1, hero);
               },
               Change::Rects,
               {{100, 210}},
               {{10, 10}, {150, 10}, {20, 255}}},
        // A sprite appears between two others: the draws after it still match.
        Change{"ADrawComesBetween",
               [](auto& ops) {
                   ops.insert(ops.begin() + 2, Blend(40, {150, 150, 10, 10}));
               },
               Change::Rects,
               {{155, 155}},
               {{10, 10}, {100, 210}}},
        Change{"ADrawGoes",
               [](auto& ops) { ops.erase(ops.begin() + 4); },
               Change::Rects,
               {{100, 210}},
               {{10, 10}, {20, 255}}},
        // The same place, other pixels (the art was made again).
        Change{"NewPicture",
               [](auto& ops) { ops[4].picture = 21; },
               Change::Rects,
               {{100, 210}},
               {{10, 10}}},
        Change{"MovesOutsideTheFrame",
               [](auto& ops) {
                   ops.push_back(Blend(50, {-500, -500, 10, 10}));
                   ops.back().bounds.x -= 1;
               },
               Change::Nothing,
               {},
               {}},
        // A damaged rect that cuts into a copy takes all of it: SDL's copies are not clipped.
        Change{"DamageTouchingACopyHoldsAllOfIt",
               [](auto& ops) {
                   ops.insert(ops.end() - 1, Blend(60, {5, 245, 10, 10}));
               },
               Change::Rects,
               {{10, 250}, {49, 261}},
               {{100, 210}}},
        Change{"MostOfTheFrameIsAll",
               [](auto& ops) {
                   ops.push_back(Blend(70, {0, 0, kW, kH * 2 / 3}));
               },
               Change::All,
               {},
               {}}),
    [](const testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

DrawOp Opaque(std::uint64_t picture, Rect at) {
    DrawOp op = Blend(picture, at);
    op.opaque = true;
    return op;
}

struct Cover {
    const char* name;
    std::vector<DrawOp> ops;  // after the clear
    std::vector<bool> hidden; // the clear's, then each op's
};

void PrintTo(const Cover& c, std::ostream* os) {
    *os << c.name;
}

class HiddenDraws : public testing::TestWithParam<Cover> {};

TEST_P(HiddenDraws, AreThoseOpaqueDrawsAfterThemCoverWhole) {
    std::vector<DrawOp> ops{Clear()};
    ops.insert(ops.end(), GetParam().ops.begin(), GetParam().ops.end());
    MarkHidden(ops, kW, kH);
    ASSERT_EQ(ops.size(), GetParam().hidden.size());
    for (std::size_t i = 0; i < ops.size(); ++i)
        EXPECT_EQ(ops[i].hidden, GetParam().hidden[i]) << "draw " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenDraws,
    testing::Values(
        // An opaque sky over the whole frame, and past its edges: the clear goes.
        Cover{"TheClearUnderAnOpaqueSky", {Opaque(1, {-8, -8, kW + 16, kH + 16})}, {true, false}},
        Cover{"ATranslucentSkyHidesNothing", {Blend(1, {0, 0, kW, kH})}, {false, false}},
        // Under the ground, and half under it.
        Cover{
            "UnderAndHalfUnderTheGround",
            {Blend(2, {20, 250, 30, 30}), Blend(3, {20, 230, 30, 30}), Opaque(4, {0, 240, kW, 60})},
            {false, true, false, false}},
        // Two opaque rows meeting on a cell's edge cover what lies across them; rows meeting
        // inside a cell leave that cell open.
        Cover{"AcrossTwoRowsMeetingOnACellEdge",
              {Blend(2, {40, 40, 20, 40}), Opaque(3, {0, 32, kW, 32}), Opaque(4, {0, 64, kW, 32})},
              {false, true, false, false}},
        Cover{"AcrossTwoRowsMeetingInsideACell",
              {Blend(2, {40, 40, 20, 40}), Opaque(3, {0, 30, kW, 30}), Opaque(4, {0, 60, kW, 30})},
              {false, false, false, false}},
        // An opaque draw covers only what comes before it.
        Cover{"NothingAfterIt",
              {Opaque(3, {0, 0, kW, kH}), Blend(2, {10, 10, 10, 10})},
              {true, false, false}},
        Cover{"OutsideTheFrame", {Blend(2, {-50, -50, 10, 10})}, {false, true}}),
    [](const testing::TestParamInfo<Cover>& p) { return std::string(p.param.name); });

TEST(FrameDamage, AFirstFrameIsComposedWhole) {
    FrameDamage damage;
    damage.Compare({}, Frame(), kW, kH);
    EXPECT_TRUE(damage.all());
}

TEST(FrameDamage, OverlappingDrawsThatSwapDamageWhereTheyOverlap) {
    const std::vector<DrawOp> before{Clear(), Blend(1, {0, 0, 50, 50}), Blend(2, {25, 25, 50, 50})};
    const std::vector<DrawOp> after{Clear(), before[2], before[1]};
    FrameDamage damage;
    damage.Compare(before, after, kW, kH);
    ASSERT_FALSE(damage.all());
    EXPECT_TRUE(Covers(damage.rects(), 40, 40));
    EXPECT_FALSE(Covers(damage.rects(), 150, 150));
}

TEST(FrameDamage, ManyScatteredChangesMergeIntoAFewRects) {
    std::vector<DrawOp> before{Clear()}, after{Clear()};
    for (int i = 0; i < 12; ++i) {
        const Rect at{(i % 4) * 50, (i / 4) * 100, 8, 8};
        before.push_back(Blend(100 + i, at));
        after.push_back(Blend(200 + i, at));
    }
    FrameDamage damage;
    damage.Compare(before, after, kW, kH);
    ASSERT_FALSE(damage.all());
    EXPECT_LE(damage.rects().size(), FrameDamage::kMostRects);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(Covers(damage.rects(), (i % 4) * 50 + 4, (i / 4) * 100 + 4)) << i;
}

TEST(FrameDamage, PictureSerialsAreNeverReused) {
    const std::uint64_t a = NewPictureSerial();
    const std::uint64_t b = NewPictureSerial();
    EXPECT_NE(a, 0u);
    EXPECT_LT(a, b);
}

} // namespace
} // namespace engine
