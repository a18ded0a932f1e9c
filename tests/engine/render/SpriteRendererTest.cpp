/*
 * Checks the world box a SpriteRenderer reports and the sprites a SpriteCatalog accepts. The
 * renderer holds only a sprite id; the catalog in the same scene turns it into a size, and the
 * object's transform, with what it inherits, places that size in the world. The box is
 * axis-aligned, so a turned sprite gets the box around its corners. An id the catalog does not
 * know gives an empty box at the object's position.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteCatalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using engine::Bounds;
using engine::Scene;
using engine::SceneObject;
using engine::Sprite;
using engine::SpriteCatalog;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

// One placement of a parent and its child with the world box expected for the child. Rotations are
// in degrees.
struct BoundsCase {
    std::string name;
    Vec3 parentPosition;
    float parentRotation;
    Vec3 parentScale;
    Vec3 localPosition;
    float localRotation;
    Vec3 localScale;
    Vec2 min, max;
};

class SpriteBounds : public testing::TestWithParam<BoundsCase> {};

// A 2 x 1 sprite under a parent, to mix local and inherited placement.
TEST_P(SpriteBounds, CoverTheTurnedAndScaledSprite) {
    const BoundsCase& c = GetParam();
    Scene scene;
    // The size is in world units and the 64 is pixels per unit, so the expected boxes start from 2
    // x 1 whatever the pixel count.
    scene.System<SpriteCatalog>().Define("plank", Sprite{{2, 1}, 64});
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition(c.parentPosition);
    parent.transform().SetLocalRotation(c.parentRotation);
    parent.transform().SetLocalScale(c.parentScale);
    SceneObject& object = scene.CreateObject("plank", &parent);
    object.transform().SetLocalPosition(c.localPosition);
    object.transform().SetLocalRotation(c.localRotation);
    object.transform().SetLocalScale(c.localScale);
    auto& r = object.AddComponent<SpriteRenderer>();
    r.sprite = "plank";
    // Set for all cases: mirroring the picture must not move or resize the box.
    r.flipX = true;

    const Bounds b = r.bounds();
    EXPECT_NEAR(b.min.x, c.min.x, 1e-4f);
    EXPECT_NEAR(b.min.y, c.min.y, 1e-4f);
    EXPECT_NEAR(b.max.x, c.max.x, 1e-4f);
    EXPECT_NEAR(b.max.y, c.max.y, 1e-4f);
}

// The half sizes 1 and 0.5 both project onto each axis, so the box reaches 1.0607 from the centre
// in x and in y.
const float kDiag = 1.5f * std::sqrt(0.5f); // (1 + 0.5) * cos 45

// Plain is (3, 4) plus and minus (1, 0.5). Mirrored has negative scales, and min must still lie
// below max. Collapsed has a parent scale of 0 in x, which brings both the offset 5 and the width
// to 0 while y keeps 5 plus and minus 0.5. The case names become test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    SpriteRenderer, SpriteBounds,
    testing::Values(
        BoundsCase{"Plain", {}, 0, {1, 1, 1}, {3, 4, 0}, 0, {1, 1, 1}, {2, 3.5f}, {4, 4.5f}},
        BoundsCase{"Scaled", {}, 0, {1, 1, 1}, {0, 0, 0}, 0, {2, 3, 1}, {-2, -1.5f}, {2, 1.5f}},
        BoundsCase{"Mirrored", {}, 0, {1, 1, 1}, {0, 0, 0}, 0, {-2, -1, 1}, {-2, -0.5f}, {2, 0.5f}},
        BoundsCase{
            "QuarterTurn", {}, 0, {1, 1, 1}, {0, 0, 0}, 90, {1, 1, 1}, {-0.5f, -1}, {0.5f, 1}},
        BoundsCase{"EighthTurn",
                   {},
                   0,
                   {1, 1, 1},
                   {1, 1, 0},
                   -45,
                   {1, 1, 1},
                   {1 - kDiag, 1 - kDiag},
                   {1 + kDiag, 1 + kDiag}},
        BoundsCase{"HalfTurnStaysTheSame",
                   {},
                   0,
                   {1, 1, 1},
                   {0, 0, 0},
                   180,
                   {1, 1, 1},
                   {-1, -0.5f},
                   {1, 0.5f}},
        // The parent at (10, 0), turned 90 and doubled, puts local (1, 0) at world (10, 2);
        // the 4 x 2 world sprite turned 90 is 2 wide and 4 tall.
        BoundsCase{
            "Inherited", {10, 0, 0}, 90, {2, 2, 1}, {1, 0, 0}, 0, {1, 1, 1}, {9, 0}, {11, 4}},
        BoundsCase{"Collapsed", {}, 0, {0, 1, 1}, {5, 5, 0}, 0, {1, 1, 1}, {0, 4.5f}, {0, 5.5f}}),
    [](const testing::TestParamInfo<BoundsCase>& param) { return param.param.name; });

TEST(SpriteRenderer, WithoutAKnownSpriteBoundsAreEmptyAtThePosition) {
    Scene scene;
    SceneObject& object = scene.CreateObject("o");
    // The scale of 3 set next has nothing to enlarge: min and max both stay at (4, -2).
    object.transform().SetPosition({4, -2, 1});
    object.transform().SetLocalScale({3, 3, 1});
    auto& r = object.AddComponent<SpriteRenderer>();
    for (const char* id : {"", "missing"}) {
        r.sprite = id;
        for (bool withCatalog : {false, true}) {
            if (withCatalog)
                scene.System<SpriteCatalog>().Define("other", Sprite{{1, 1}});
            // Another sprite in the catalog must not stand in for the id that was asked for.
            const Bounds b = r.bounds();
            EXPECT_EQ(b.min, (Vec2{4, -2})) << "'" << id << "'";
            EXPECT_EQ(b.max, (Vec2{4, -2})) << "'" << id << "'";
            EXPECT_TRUE(b.empty());
            EXPECT_EQ(r.FindSprite(), nullptr);
        }
    }
}

TEST(SpriteCatalog, RejectsSpritesThatCannotBeDrawn) {
    Scene scene;
    SpriteCatalog& catalog = scene.System<SpriteCatalog>();
    const float inf = INFINITY;
    EXPECT_THROW(catalog.Define("", Sprite{{1, 1}}), std::invalid_argument);
    // Sizes that are negative, infinite or NaN, then pixels per unit of zero, below zero and NaN.
    // NaN needs its own cases because it compares false with everything, so a plain range test can
    // let it through.
    for (Sprite bad : {Sprite{{-1, 1}}, Sprite{{1, inf}}, Sprite{{1, NAN}}, Sprite{{1, 1}, 0},
                       Sprite{{1, 1}, -5}, Sprite{{1, 1}, NAN}})
        EXPECT_THROW(catalog.Define("bad", bad), std::invalid_argument);
    // A refused Define leaves no entry behind.
    EXPECT_EQ(catalog.Find("bad"), nullptr);

    catalog.Define("coin", Sprite{{0.5f, 0.5f}, 128});
    // At 128 pixels per unit, 0.75 x 0.5 units make 96 x 64 pixels; the first definition would
    // have given 64 x 64.
    catalog.Define("coin", Sprite{{0.75f, 0.5f}, 128});
    ASSERT_NE(catalog.Find("coin"), nullptr);
    EXPECT_EQ(catalog.Find("coin")->pixelSize(), (Vec2{96, 64})) << "a second Define replaces";
    EXPECT_EQ(catalog.count(), 1u);
}

} // namespace
