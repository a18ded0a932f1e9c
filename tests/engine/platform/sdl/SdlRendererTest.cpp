#include "SdlTestSupport.h"

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SpriteAtlas.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing_sdl {
namespace {

using Rgba = PixelImage::Rgba;

// The sprite's centre lands where the camera projects the object; 24 pixels a unit.
struct Projection {
    const char* name;
    Vec3 camera;
    Vec3 sprite;
    int x, y; // screen pixel of the sprite's centre
};

void PrintTo(const Projection& p, std::ostream* os) {
    *os << p.name;
}

class SpriteProjection : public SdlWindowFixture, public testing::WithParamInterface<Projection> {};

TEST_P(SpriteProjection, DrawsTheSpriteWhereTheCameraProjectsIt) {
    const Projection& p = GetParam();
    WriteArt("box", SolidSvg("#ff0000"));
    AddCamera(p.camera);
    AddSprite("box", {1, 1}, p.sprite);
    Open();
    const PixelImage frame = platform->ReadPixels();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    EXPECT_PRED3(Near, frame.Get(p.x, p.y), kRed, 0);
    // A unit square is 24 pixels: 10 pixels off centre is inside, 14 is outside, every way.
    for (int d : {-10, 10}) {
        EXPECT_PRED3(Near, frame.Get(p.x + d, p.y), kRed, 0) << "dx " << d;
        EXPECT_PRED3(Near, frame.Get(p.x, p.y + d), kRed, 0) << "dy " << d;
    }
    for (int d : {-14, 14}) {
        EXPECT_PRED3(Near, frame.Get(p.x + d, p.y), kWhite, 0) << "dx " << d;
        EXPECT_PRED3(Near, frame.Get(p.x, p.y + d), kWhite, 0) << "dy " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteProjection,
    testing::Values(Projection{"AtTheCentre", {0, 0, -10}, {0, 0, 0}, 80, 120},
                    Projection{"UpAndRight", {0, 0, -10}, {2, 1, 0}, 128, 96},
                    Projection{"CameraMoved", {1, 2, -10}, {3, 1, 0}, 128, 144},
                    Projection{"DepthIgnored", {0, 0, -10}, {-2, -3, 5}, 32, 192}),
    ByName());

// A sprite of four coloured quadrants, mirrored and turned: which colour shows in each
// quadrant of the screen tells both the direction of the turn and the order of flip and turn.
struct Orientation {
    const char* name;
    float rotation;
    Vec3 scale;
    bool flipX;
    Rgba topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const Orientation& o, std::ostream* os) {
    *os << o.name;
}

class SpriteOrientation : public SdlWindowFixture,
                          public testing::WithParamInterface<Orientation> {};

TEST_P(SpriteOrientation, TurnsCounterClockwiseAndMirrorsInItsOwnSpace) {
    const Orientation& o = GetParam();
    WriteArt("quads", QuadrantSvg());
    AddCamera();
    SpriteRenderer& sprite = AddSprite("quads", {4, 4}, {0, 0, 0});
    sprite.flipX = o.flipX;
    sprite.transform().SetRotation(o.rotation);
    sprite.transform().SetLocalScale(o.scale);
    Open();
    const PixelImage frame = platform->ReadPixels();
    // Quadrant centres of a 96-pixel sprite centred at (80, 120).
    EXPECT_PRED3(Near, frame.Get(56, 96), o.topLeft, 0);
    EXPECT_PRED3(Near, frame.Get(104, 96), o.topRight, 0);
    EXPECT_PRED3(Near, frame.Get(56, 144), o.bottomLeft, 0);
    EXPECT_PRED3(Near, frame.Get(104, 144), o.bottomRight, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteOrientation,
    testing::Values(
        Orientation{"Upright", 0, {1, 1, 1}, false, kRed, kGreen, kBlue, kYellow},
        Orientation{"FlipX", 0, {1, 1, 1}, true, kGreen, kRed, kYellow, kBlue},
        Orientation{"NegativeScaleX", 0, {-1, 1, 1}, false, kGreen, kRed, kYellow, kBlue},
        Orientation{"FlipXUndoesNegativeScaleX", 0, {-1, 1, 1}, true, kRed, kGreen, kBlue, kYellow},
        Orientation{"NegativeScaleY", 0, {1, -1, 1}, false, kBlue, kYellow, kRed, kGreen},
        Orientation{"QuarterTurn", 90, {1, 1, 1}, false, kGreen, kYellow, kRed, kBlue},
        Orientation{"QuarterTurnBack", -90, {1, 1, 1}, false, kBlue, kRed, kYellow, kGreen},
        Orientation{"FlippedThenTurned", 90, {1, 1, 1}, true, kRed, kBlue, kGreen, kYellow}),
    ByName());

// Half-transparent art and tints blend over the background the way straight alpha does:
// 50 % red over white is (255, 128, 128). Cairo's premultiplied red (128, 0, 0, 128), drawn
// as if it were straight, would read (191, 128, 128).
struct Blend {
    const char* name;
    std::string svg;
    Color tint;
    Rgba expected;
};

void PrintTo(const Blend& b, std::ostream* os) {
    *os << b.name;
}

class SpriteBlending : public SdlWindowFixture, public testing::WithParamInterface<Blend> {};

TEST_P(SpriteBlending, BlendsOverTheBackground) {
    const Blend& b = GetParam();
    WriteArt("box", b.svg);
    AddCamera();
    AddSprite("box", {2, 2}, {0, 0, 0}).color = b.tint;
    Open();
    EXPECT_PRED3(Near, Probe(80, 120), b.expected, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBlending,
    testing::Values(
        Blend{"HalfTransparentArt", SolidSvg("#ff0000", 0.5f), {1, 1, 1, 1}, {255, 128, 128, 255}},
        Blend{"HalfTransparentTint", SolidSvg("#ff0000"), {1, 1, 1, 0.5f}, {255, 128, 128, 255}},
        Blend{"BothHalves", SolidSvg("#ff0000", 0.5f), {1, 1, 1, 0.5f}, {255, 191, 191, 255}},
        Blend{"ColourTint", SolidSvg("#ffffff"), {0, 0, 1, 1}, kBlue},
        Blend{"Invisible", SolidSvg("#ff0000"), {1, 1, 1, 0}, kWhite}),
    ByName());

class SdlRendering : public SdlWindowFixture {};

TEST_F(SdlRendering, TheMainCamerasBackgroundClearsTheFrame) {
    AddCamera({0, 0, -10}, 5, {0, 0.5f, 1, 1});
    Open();
    EXPECT_PRED3(Near, Probe(3, 3), (Rgba{0, 128, 255, 255}), 1);
    EXPECT_PRED3(Near, Probe(kWidth - 1, kHeight - 1), (Rgba{0, 128, 255, 255}), 1);
}

TEST_F(SdlRendering, LaterSpritesInTheDrawListCoverEarlierOnes) {
    WriteArt("red", SolidSvg("#ff0000"));
    WriteArt("blue", SolidSvg("#0000ff"));
    AddCamera();
    AddSprite("red", {2, 2}, {0, 0, 0}).sortingOrder = 1;
    AddSprite("blue", {2, 2}, {0, 0, 0});
    Open();
    EXPECT_PRED3(Near, Probe(80, 120), kRed, 0);
}

TEST_F(SdlRendering, MissingArtDrawsACheckerAndSaysSoOncePerSprite) {
    AddCamera();
    AddSprite("nowhere", {4, 4}, {0, 0, 0});
    AddSprite("nowhere_else", {1, 1}, {3, 3, 0});
    testing::internal::CaptureStderr();
    Open();
    for (int i = 0; i < 3; ++i)
        platform->RunFrame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("'nowhere'"), std::string::npos) << err;
    EXPECT_NE(err.find("'nowhere_else'"), std::string::npos) << err;
    const SpriteAtlas::Entry* entry = platform->atlas().Find("nowhere");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->placeholder);
    // Magenta and black cells cover the sprite's 96 x 96 pixels; none of the background shows.
    const PixelImage frame = platform->ReadPixels();
    int magenta = 0, black = 0;
    for (int y = 76; y < 164; ++y)
        for (int x = 36; x < 124; ++x) {
            const Rgba c = frame.Get(x, y);
            magenta += Near(c, {255, 0, 255, 255}, 0);
            black += Near(c, kBlack, 0);
        }
    EXPECT_GT(magenta, 1000);
    EXPECT_GT(black, 1000);
    EXPECT_EQ(magenta + black, 88 * 88);
}

TEST_F(SdlRendering, BrokenArtIsTreatedAsMissing) {
    WriteArt("broken", "<svg this is not");
    AddCamera();
    AddSprite("broken", {2, 2}, {0, 0, 0});
    testing::internal::CaptureStderr();
    Open();
    platform->Present();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("'broken'"), std::string::npos);
    EXPECT_TRUE(platform->atlas().Find("broken")->placeholder);
}

TEST_F(SdlRendering, TheFirstFramesArtIsMadeFirstAndTheRestOnceItIsShown) {
    WriteArt("box", SolidSvg("#ff0000"));
    WriteArt("later", SolidSvg("#00ff00"));
    WriteArt("boxArt", SolidSvg("#0000ff"));
    AddCamera();
    AddSprite("box", {1, 1}, {0, 0, 0});
    // In the catalog, not on screen yet: a sprite, and the image of a box not shown.
    scene.System<SpriteCatalog>().Define("later", Sprite{{1, 1}, 100});
    scene.System<SpriteCatalog>().Define("boxArt", Sprite{{1, 1}, 100});
    SceneObject& ui = scene.CreateObject("UIRoot");
    ui.AddComponent<UIRoot>();
    SceneObject& box = scene.CreateObject("box panel", &ui);
    box.AddComponent<UIRect>(100.0f, 100.0f);
    box.AddComponent<Image>().sprite = "boxArt";
    box.SetActive(false);
    Open();
    platform->PreloadArt();
    platform->atlas().FinishLoading();
    EXPECT_NE(platform->atlas().Find("box"), nullptr);
    EXPECT_EQ(platform->atlas().Find("later"), nullptr) << "made before the first frame";
    EXPECT_EQ(platform->atlas().FindImage("boxArt"), nullptr) << "made before the first frame";
    platform->Present();
    platform->atlas().FinishLoading();
    EXPECT_NE(platform->atlas().Find("later"), nullptr);
    EXPECT_NE(platform->atlas().FindImage("boxArt"), nullptr);
}

TEST_F(SdlRendering, WorldArtIsRasterisedAtTheCamerasPixelsPerUnitAndAgainWhenTheyChange) {
    WriteArt("box", SolidSvg("#ff0000"));
    WriteArt("glass", SolidSvg("#ff0000", 0.5f));
    Camera& camera = AddCamera();
    // The art's own 100 pixels a unit play no part: the camera shows 240 / 10 = 24.
    AddSprite("box", {1, 2}, {0, 0, 0});
    AddSprite("glass", {1, 1}, {3, 3, 0});
    Open();
    platform->PreloadArt();
    platform->Present();
    const SpriteAtlas::Entry* entry = platform->atlas().Find("box");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 24);
    EXPECT_EQ(entry->height, 48);
    // Only art that hides what is behind it everywhere skips the blend.
    EXPECT_TRUE(entry->opaque);
    EXPECT_FALSE(platform->atlas().Find("glass")->opaque);

    // A zooming camera re-rasterises in steps of 4 pixels a unit, not on every frame.
    camera.orthographicSize = 4.9f; // 24.5 pixels a unit: the step up to 28
    platform->Present();
    EXPECT_EQ(entry->width, 28);
    // What the art was made into: its texture, or its pixels when the frame is drawn in software.
    const auto made = [&] {
        const SpriteAtlas::Piece* whole = entry->whole();
        return whole->texture ? static_cast<const void*>(whole->texture) : whole->pixels.data();
    };
    const void* before = made();
    camera.orthographicSize = 4.8f; // 25 pixels a unit: the same step
    platform->Present();
    EXPECT_EQ(made(), before);
    EXPECT_EQ(entry->width, 28);
    camera.orthographicSize = 5;

    SDL_SetWindowSize(platform->window(), 320, 480);
    platform->PumpEvents();
    EXPECT_EQ(scene.System<Screen>().width(), 320);
    EXPECT_EQ(scene.System<Screen>().height(), 480);
    // The camera's view follows the output: the sprite is now 48 x 96 pixels at the centre,
    // from a texture of that size.
    EXPECT_PRED3(Near, Probe(160 + 20, 240 + 44), kRed, 0);
    EXPECT_PRED3(Near, Probe(160 + 28, 240), kWhite, 0);
    EXPECT_EQ(entry->width, 48);
    EXPECT_EQ(entry->height, 96);
}

TEST(SpriteAtlasDensity, CameraPixelsPerUnitRoundUpToAStepOfFour) {
    const std::pair<float, float> cases[] = {{60, 60},   {24, 24}, {24.5f, 28}, {59.99f, 60},
                                             {1, 4},     {0, 4},   {-3, 4},     {1e30f, 4096},
                                             {120, 120}, {61, 64}};
    for (const auto& [pixelsPerUnit, rounded] : cases)
        EXPECT_FLOAT_EQ(SpriteAtlas::RoundPixelsPerUnit(pixelsPerUnit), rounded) << pixelsPerUnit;
}

TEST(SpriteAtlasDensity, RoundsUpToAQuarter) {
    const std::pair<float, float> cases[] = {{1, 1},         {0.25f, 0.25f},   {0.1f, 0.25f},
                                             {1.01f, 1.25f}, {1.6875f, 1.75f}, {2, 2},
                                             {0, 1},         {-3, 1}};
    for (const auto& [density, rounded] : cases)
        EXPECT_FLOAT_EQ(SpriteAtlas::RoundDensity(density), rounded) << density;
}

// Pixels darker than mid grey: how many, their mean position and the rows and columns they
// span (0 when there are none).
struct Ink {
    int count = 0;
    float x = 0, y = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;
};

Ink InkOf(const PixelImage& frame) {
    Ink ink;
    int left = frame.width, right = -1, top = frame.height, bottom = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.Get(x, y).r < 128) {
                ++ink.count;
                ink.x += static_cast<float>(x);
                ink.y += static_cast<float>(y);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (ink.count) {
        ink.x /= static_cast<float>(ink.count);
        ink.y /= static_cast<float>(ink.count);
        ink.width = right - left + 1;
        ink.height = bottom - top + 1;
        ink.left = left;
        ink.top = top;
    }
    return ink;
}

// The UI: a UI root over the whole 160 x 240 window (a quarter of the reference size).
class SdlUiRendering : public SdlWindowFixture {
protected:
    SdlUiRendering() { uiRoot.AddComponent<UIRoot>(); }

    SceneObject& Element(const std::string& name, Vec2 position, Vec2 size) {
        SceneObject& object = scene.CreateObject(name, &uiRoot);
        object.transform().SetLocalPosition({position.x, position.y, 0});
        object.AddComponent<UIRect>(size.x, size.y);
        return object;
    }

    SceneObject& uiRoot = scene.CreateObject("UIRoot");
};

TEST_F(SdlUiRendering, ImagesStretchTheirSpriteOverTheRectAndDrawOverSprites) {
    WriteArt("panel", SolidSvg("#00ff00"));
    WriteArt("box", SolidSvg("#ff0000"));
    AddCamera();
    AddSprite("box", {4, 4}, {0, 0, 0});
    scene.System<SpriteCatalog>().Define("panel", Sprite{{1, 1}, 100});
    // 200 x 80 reference pixels at (-100, 0): 50 x 20 pixels centred at (55, 120).
    Element("panel", {-100, 0}, {200, 80}).AddComponent<Image>().sprite = "panel";
    Open();
    const PixelImage frame = platform->ReadPixels();
    // UI art keeps its own pixels a unit, by the UI root density (a quarter here).
    ASSERT_NE(platform->atlas().FindImage("panel"), nullptr);
    EXPECT_EQ(platform->atlas().FindImage("panel")->width, 25);
    EXPECT_PRED3(Near, frame.Get(55, 120), kGreen, 0);
    EXPECT_PRED3(Near, frame.Get(55 - 22, 120 + 8), kGreen, 0);
    EXPECT_PRED3(Near, frame.Get(55 + 22, 120 - 8), kGreen, 0);
    EXPECT_PRED3(Near, frame.Get(55, 120 + 14), kRed, 0);
    EXPECT_PRED3(Near, frame.Get(55 + 30, 120), kRed, 0);
}

TEST_F(SdlUiRendering, AnImageWithClearPartsDrawsWhole) {
    // Red on the left half only: cut like world art, it would be several pieces, which an
    // image (stretched over its rect) does not draw.
    WriteArt("half", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                     "viewBox=\"0 0 100 100\"><rect width=\"50\" height=\"100\" "
                     "fill=\"#ff0000\"/></svg>");
    AddCamera();
    scene.System<SpriteCatalog>().Define("half", Sprite{{6, 6}, 100});
    // 600 x 600 reference pixels: 150 x 150 pixels centred at (80, 120), more than one cell.
    Element("half", {0, 0}, {600, 600}).AddComponent<Image>().sprite = "half";
    Open();
    const PixelImage frame = platform->ReadPixels();
    ASSERT_NE(platform->atlas().FindImage("half"), nullptr);
    EXPECT_EQ(platform->atlas().FindImage("half")->pieces.size(), 1u);
    EXPECT_PRED3(Near, frame.Get(40, 120), kRed, 0);
    EXPECT_PRED3(Near, frame.Get(120, 120), kWhite, 0);
}

TEST_F(SdlUiRendering, AnImageWithoutASpriteIsATintedRectangle) {
    AddCamera();
    SceneObject& shade = Element("shade", {0, 0}, {320, 480});
    shade.AddComponent<Image>().color = {0, 0, 0, 0.5f};
    Open();
    EXPECT_PRED3(Near, Probe(80, 120), (Rgba{128, 128, 128, 255}), 2);
    EXPECT_PRED3(Near, Probe(5, 5), kWhite, 0);
}

TEST_F(SdlUiRendering, AControlThatCannotBePressedIsDrawnGreyed) {
    AddCamera();
    SceneObject& control = Element("control", {0, 0}, {320, 480});
    control.AddComponent<Image>().color = {1, 0, 0, 1};
    auto& button = control.AddComponent<Button>();
    Open();
    EXPECT_PRED3(Near, Probe(80, 120), (Rgba{255, 0, 0, 255}), 0);
    button.SetInteractable(false);
    // Darker and see-through: the white behind shows in every channel.
    const Rgba greyed = Probe(80, 120);
    EXPECT_LT(greyed.r, 215);
    EXPECT_GT(greyed.g, 80);
    EXPECT_PRED3(Near, greyed, (Rgba{192, 115, 115, 255}), 4);
}

TEST_F(SdlUiRendering, TextRendersWithItsColourInItsRect) {
    AddCamera();
    Text& text = Element("label", {0, 0}, {640, 960}).AddComponent<Text>();
    text.text = "Hello";
    text.fontSize = 120;
    text.color = {0, 0, 0, 1};
    Open();
    ASSERT_TRUE(platform->text().hasFont());
    const Ink ink = InkOf(platform->ReadPixels());
    EXPECT_GT(ink.count, 100);
    EXPECT_NEAR(ink.x, 80, 8);
    EXPECT_NEAR(ink.y, 120, 8);
    EXPECT_EQ(platform->text().size(), 1u);
}

struct Placement {
    Text::Alignment alignment;
    float x, y; // where the ink gathers, roughly
};

class TextAlignment : public SdlUiRendering, public testing::WithParamInterface<Placement> {};

TEST_P(TextAlignment, PlacesTheTextInItsRect) {
    AddCamera();
    Text& text = Element("label", {0, 0}, {640, 960}).AddComponent<Text>();
    text.text = "Hi";
    text.fontSize = 120;
    text.color = {0, 0, 0, 1};
    text.alignment = GetParam().alignment;
    Open();
    const Ink ink = InkOf(platform->ReadPixels());
    ASSERT_GT(ink.count, 50);
    EXPECT_NEAR(ink.x, GetParam().x, 14);
    EXPECT_NEAR(ink.y, GetParam().y, 14);
}

// "Hi" at 30 pixels is about 33 pixels wide and 35 high in a 160 x 240 rect.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         testing::Values(Placement{Text::Alignment::UpperLeft, 16, 18},
                                         Placement{Text::Alignment::MiddleCenter, 80, 120},
                                         Placement{Text::Alignment::LowerRight, 144, 222},
                                         Placement{Text::Alignment::UpperCenter, 80, 18},
                                         Placement{Text::Alignment::MiddleRight, 144, 120}));

TEST_F(SdlUiRendering, AFadingTextIsNotRenderedAgain) {
    AddCamera();
    Text& text = Element("label", {0, 0}, {640, 960}).AddComponent<Text>();
    text.text = "Fade";
    text.fontSize = 120;
    Open();
    const int before = InkOf(platform->ReadPixels()).count;
    EXPECT_EQ(before, 0); // white on white
    text.color = {0, 0, 0, 1};
    const int dark = InkOf(platform->ReadPixels()).count;
    text.color = {0, 0, 0, 0};
    const int gone = InkOf(platform->ReadPixels()).count;
    EXPECT_GT(dark, 100);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(platform->text().size(), 1u);
}

// A label never draws outside its rect, whatever its text and font size: a line too wide
// breaks between words where the lines fit, anything else is drawn smaller. The window is
// a quarter of the reference size.
struct FitCase {
    const char* name;
    const char* text;
    int fontSize;
    Vec2 rect;         // reference pixels
    bool keepsItsSize; // it fits: drawn as large as in a rect with room to spare
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFitting : public SdlUiRendering, public testing::WithParamInterface<FitCase> {};

TEST_P(TextFitting, StaysInsideItsRect) {
    const FitCase& c = GetParam();
    AddCamera();
    Text& text = Element("label", {0, 0}, c.rect).AddComponent<Text>();
    text.text = c.text;
    text.fontSize = c.fontSize;
    text.color = {0, 0, 0, 1};
    Open();
    ASSERT_TRUE(platform->text().hasFont());
    const Ink fitted = InkOf(platform->ReadPixels());
    ASSERT_GT(fitted.count, 20) << "nothing drawn";
    // The rect on screen, a pixel of slack for the glyphs' soft edges.
    const float halfW = c.rect.x / 8, halfH = c.rect.y / 8;
    EXPECT_GE(fitted.left, static_cast<int>(80 - halfW) - 1);
    EXPECT_LE(fitted.left + fitted.width, static_cast<int>(80 + halfW) + 1);
    EXPECT_GE(fitted.top, static_cast<int>(120 - halfH) - 1);
    EXPECT_LE(fitted.top + fitted.height, static_cast<int>(120 + halfH) + 1);

    // With room enough for any case: the same, or larger than the rect it had.
    scene.Find("label")->GetComponent<UIRect>()->width = 4000;
    scene.Find("label")->GetComponent<UIRect>()->height = 4000;
    const Ink free = InkOf(platform->ReadPixels());
    if (c.keepsItsSize) {
        EXPECT_EQ(fitted.height, free.height);
        EXPECT_EQ(fitted.width, free.width);
    } else {
        EXPECT_TRUE(free.width > 2 * halfW + 1 || free.height > 2 * halfH + 1)
            << "a case that fits anyway";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFitting,
    testing::Values(
        FitCase{"Fits", "Play", 160, {400, 240}, true},
        // The first message, in its box: broken into lines.
        FitCase{"WrapsBetweenWords", "Tap to jump, drag to steer!", 120, {500, 400}, false},
        FitCase{"ShrinksOneLongWord", "Extinguisher", 160, {300, 200}, false},
        FitCase{"ShrinksWhenTheLinesAreTooTall", "No thanks at all", 160, {200, 80}, false},
        FitCase{"ShrinksSeveralLines", "one\ntwo\nthree", 160, {600, 200}, false}),
    ByName());

TEST_F(SdlUiRendering, AWrappedTextBreaksIntoLinesAtTheSameSize) {
    AddCamera();
    Text& text = Element("label", {0, 0}, {360, 600}).AddComponent<Text>();
    text.text = "Tap to jump, drag to steer!";
    text.fontSize = 80;
    text.color = {0, 0, 0, 1};
    Open();
    const Ink wrapped = InkOf(platform->ReadPixels());
    text.text = "Tap";
    const Ink oneWord = InkOf(platform->ReadPixels());
    // Several lines of the same glyphs, not one line squeezed.
    EXPECT_GT(wrapped.height, 2 * oneWord.height);
    EXPECT_LE(wrapped.width, 360 / 4 + 1);
}

// A UI image drawn at a size of its own on two frames running is made at exactly that size,
// so that its copies are pixel for pixel; sizes seen once, or one frame apart, are not.
struct SizedImage {
    const char* name;
    bool art;                // an SVG in the art folder
    bool defined;            // a sprite in the catalog
    std::vector<Vec2> sizes; // the rect on each frame, in reference pixels (a quarter on screen)
    std::vector<std::pair<int, int>> made, notMade; // sizes in pixels
};

void PrintTo(const SizedImage& s, std::ostream* os) {
    *os << s.name;
}

class SdlUiSizedImages : public SdlUiRendering, public testing::WithParamInterface<SizedImage> {};

TEST_P(SdlUiSizedImages, AreMadeForASizeDrawnOnTwoFramesRunning) {
    const SizedImage& c = GetParam();
    if (c.art)
        WriteArt("panel", SolidSvg("#00ff00"));
    if (c.defined)
        scene.System<SpriteCatalog>().Define("panel", Sprite{{1, 1}, 100}); // 25 x 25 pixels
    AddCamera();
    UIRect& rect = *Element("panel", {0, 0}, c.sizes.front()).GetComponent<UIRect>();
    rect.sceneObject().AddComponent<Image>().sprite = "panel";
    testing::internal::CaptureStderr(); // a placeholder says so
    Open();
    for (const Vec2 size : c.sizes) {
        rect.width = size.x;
        rect.height = size.y;
        platform->DrawFrame();
    }
    platform->atlas().FinishLoading();
    testing::internal::GetCapturedStderr();
    for (const auto& [w, h] : c.notMade)
        EXPECT_EQ(platform->atlas().FindImage("panel", w, h), nullptr) << w << " x " << h;
    for (const auto& [w, h] : c.made) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const SpriteAtlas::Entry* entry = platform->atlas().FindImage("panel", w, h);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, w);
        EXPECT_EQ(entry->height, h);
        EXPECT_FALSE(entry->placeholder);
        ASSERT_NE(entry->whole(), nullptr);
    }
    // Whichever art it has, the image still covers its rect and no more.
    const Vec2 last = c.sizes.back();
    const int halfW = static_cast<int>(last.x / 8), halfH = static_cast<int>(last.y / 8);
    if (c.art && c.defined) {
        EXPECT_PRED3(Near, Probe(80 - halfW + 1, 120 - halfH + 1), kGreen, 0);
        EXPECT_PRED3(Near, Probe(80 + halfW - 2, 120 + halfH - 2), kGreen, 0);
    }
    EXPECT_PRED3(Near, Probe(80 - halfW - 2, 120), kWhite, 0);
    EXPECT_PRED3(Near, Probe(80, 120 + halfH + 2), kWhite, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlUiSizedImages,
    testing::Values(
        SizedImage{"TwoFramesAtOneSize", true, true, {{200, 80}, {200, 80}}, {{50, 20}}, {}},
        SizedImage{"ManyFramesAtOneSize",
                   true,
                   true,
                   {{204, 80}, {200, 80}, {200, 80}, {200, 80}},
                   {{50, 20}},
                   {{51, 20}}},
        // A box that pops up: its size changes on every frame, from the very first.
        SizedImage{"SizeChangesEveryFrame",
                   true,
                   true,
                   {{200, 80}, {204, 80}, {208, 84}, {212, 88}},
                   {},
                   {{50, 20}, {51, 20}, {52, 21}, {53, 22}}},
        SizedImage{"BackToASizeAFrameLater",
                   true,
                   true,
                   {{200, 80}, {204, 80}, {200, 80}},
                   {},
                   {{50, 20}, {51, 20}}},
        SizedImage{"ItsOwnSize", true, true, {{100, 100}, {100, 100}}, {}, {{25, 25}}},
        SizedImage{"APlaceholder", false, true, {{200, 80}, {200, 80}}, {}, {{50, 20}}},
        SizedImage{"APlaceholderOfASpriteNotInTheCatalog",
                   false,
                   false,
                   {{200, 80}, {200, 80}},
                   {},
                   {{50, 20}}}),
    ByName());

// Made for its rect, a square document is stretched over it, as SDL stretches the image at
// its own size: each half of the art over each half of a rect twice as wide as high (not the
// document centred in the rect with clear bands beside it, as it would be fitted by itself).
TEST_F(SdlUiRendering, AnImageMadeForItsRectStretchesTheArtOverIt) {
    WriteArt("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" )"
                       R"(viewBox="0 0 10 10">)"
                       R"(<rect width="5" height="10" fill="#ff0000"/>)"
                       R"(<rect x="5" width="5" height="10" fill="#00ff00"/></svg>)");
    scene.System<SpriteCatalog>().Define("halves", Sprite{{1, 1}, 100});
    AddCamera();
    // 400 x 200 reference pixels: 100 x 50 pixels from (30, 95) to (130, 145).
    Element("halves", {0, 0}, {400, 200}).AddComponent<Image>().sprite = "halves";
    Open();
    platform->DrawFrame();
    platform->DrawFrame();
    platform->atlas().FinishLoading();
    ASSERT_NE(platform->atlas().FindImage("halves", 100, 50), nullptr);
    const PixelImage frame = platform->ReadPixels();
    for (const int x : {31, 55, 78})
        for (const int y : {96, 120, 143}) {
            EXPECT_PRED3(Near, frame.Get(x, y), kRed, 0) << x << ", " << y;
            EXPECT_PRED3(Near, frame.Get(160 - x, y), kGreen, 0) << 160 - x << ", " << y;
        }
    EXPECT_PRED3(Near, frame.Get(28, 120), kWhite, 0);
    EXPECT_PRED3(Near, frame.Get(132, 120), kWhite, 0);
}

// A sprite that is mostly clear is drawn as the pieces of it that show: a 6 x 6 unit sprite
// (144 pixels, cells of 64) with a red square in its last quarter on each axis, which
// straddles pieces, some translucent, one opaque. Every pixel of the frame must be as if the
// sprite were drawn whole, however it is mirrored, turned, scaled or tinted.
struct CornerCase {
    const char* name;
    Vec3 scale;
    bool flipX;
    float rotation;
    Color tint;
    int left, top, side; // the square on screen
    Rgba colour;
    int margin; // pixels at the square's edges left unchecked, where SDL's filter blends
};

void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.name;
}

class SpritePieces : public SdlWindowFixture, public testing::WithParamInterface<CornerCase> {};

TEST_P(SpritePieces, DrawTheSpriteAsItWouldBeDrawnWhole) {
    const CornerCase& c = GetParam();
    WriteArt("corner", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" )"
                       R"(viewBox="0 0 4 4"><rect x="3" y="3" width="1" height="1" )"
                       R"(fill="#ff0000"/></svg>)");
    AddCamera();
    SpriteRenderer& sprite = AddSprite("corner", {6, 6}, {0, 0, 0});
    sprite.transform().SetLocalScale(c.scale);
    sprite.transform().SetRotation(c.rotation);
    sprite.flipX = c.flipX;
    sprite.color = c.tint;
    Open();
    const PixelImage frame = platform->ReadPixels();
    const SpriteAtlas::Entry* entry = platform->atlas().Find("corner");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->whole(), nullptr) << "drawn whole, not in pieces";
    ASSERT_GT(entry->pieces.size(), 1u);
    ASSERT_EQ(frame.width, kWidth);
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const auto within = [&](int v, int from, int grow) {
                return v >= from - grow && v < from + c.side + grow;
            };
            const bool inside = within(x, c.left, -c.margin) && within(y, c.top, -c.margin);
            const bool outside = !within(x, c.left, c.margin) || !within(y, c.top, c.margin);
            if (!inside && !outside)
                continue;
            const Rgba expected = inside ? c.colour : kWhite;
            if (!Near(frame.Get(x, y), expected, inside ? 3 : 0) && ++wrong <= 5) {
                std::ostringstream what;
                what << x << ", " << y << " is " << frame.Get(x, y) << ", not " << expected;
                ADD_FAILURE() << what.str();
            }
        }
    EXPECT_EQ(wrong, 0);
}

// The sprite covers (8, 48) to (152, 192); unscaled, its square is 36 pixels in a corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePieces,
    testing::Values(
        CornerCase{"Upright", {1, 1, 1}, false, 0, {1, 1, 1, 1}, 116, 156, 36, kRed, 0},
        CornerCase{"FlipX", {1, 1, 1}, true, 0, {1, 1, 1, 1}, 8, 156, 36, kRed, 1},
        CornerCase{"UpsideDown", {1, -1, 1}, false, 0, {1, 1, 1, 1}, 116, 48, 36, kRed, 1},
        // A quarter turn counter-clockwise takes the lower right corner to the upper right.
        CornerCase{"QuarterTurn", {1, 1, 1}, false, 90, {1, 1, 1, 1}, 116, 48, 36, kRed, 1},
        // Half the size: 72 pixels from (44, 84), the square 18 of them.
        CornerCase{"HalfTheSize", {0.5f, 0.5f, 1}, false, 0, {1, 1, 1, 1}, 98, 138, 18, kRed, 1},
        CornerCase{
            "Tinted", {1, 1, 1}, false, 0, {1, 1, 1, 0.5f}, 116, 156, 36, {255, 128, 128, 255}, 0}),
    ByName());

// Texts in the world, with no UI root above them: drawn by the main camera among the sprites.
class SdlWorldText : public SdlWindowFixture {
protected:
    Text& AddText(const std::string& value, int fontSize, Vec3 position,
                  SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject("label", parent);
        object.transform().SetPosition(position);
        Text& text = object.AddComponent<Text>();
        text.text = value;
        text.fontSize = fontSize;
        text.color = {0, 0, 0, 1};
        return text;
    }
};

// Where the ink of an "H" gathers around the point the camera projects the object to: on it,
// or clearly to one side (+1 right or down on screen, -1 left or up).
struct WorldPlacement {
    const char* name;
    Vec3 camera;
    Vec3 position;
    Text::Alignment alignment;
    float rotation;
    int x, y;   // the projected anchor, in pixels
    int sx, sy; // which side of it the ink lies on, 0 for centred
};

void PrintTo(const WorldPlacement& p, std::ostream* os) {
    *os << p.name;
}

class WorldTextPlacement : public SdlWorldText,
                           public testing::WithParamInterface<WorldPlacement> {};

TEST_P(WorldTextPlacement, AnchorsTheTextWhereTheCameraProjectsItsObject) {
    const WorldPlacement& p = GetParam();
    AddCamera(p.camera);
    Text& text = AddText("H", 200, p.position);
    text.alignment = p.alignment;
    text.transform().SetRotation(p.rotation);
    Open();
    const Ink ink = InkOf(platform->ReadPixels());
    ASSERT_GT(ink.count, 200) << "the text was not drawn";
    EXPECT_EQ(platform->renderer().worldTextsDrawn(), 1u);
    const float dx = ink.x - static_cast<float>(p.x), dy = ink.y - static_cast<float>(p.y);
    auto check = [](float d, int side, const char* axis) {
        if (side == 0)
            EXPECT_NEAR(d, 0, 3) << axis;
        else
            EXPECT_GT(d * static_cast<float>(side), 8) << axis << " offset " << d;
    };
    check(dx, p.sx, "x");
    check(dy, p.sy, "y");
}

using A = Text::Alignment;
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldTextPlacement,
    testing::Values(
        WorldPlacement{"Centred", {0, 0, -10}, {1, -1, 0}, A::MiddleCenter, 0, 104, 144, 0, 0},
        WorldPlacement{"CameraMoved", {1, 2, -10}, {2, 3, 0}, A::MiddleCenter, 0, 104, 96, 0, 0},
        WorldPlacement{
            "UpperLeftHangsBelowRight", {0, 0, -10}, {0, 0, 0}, A::UpperLeft, 0, 80, 120, 1, 1},
        WorldPlacement{
            "LowerRightSitsAboveLeft", {0, 0, -10}, {0, 0, 0}, A::LowerRight, 0, 80, 120, -1, -1},
        WorldPlacement{
            "TurnedAboutItsCentre", {0, 0, -10}, {0, 0, 0}, A::MiddleCenter, 90, 80, 120, 0, 0},
        // Turned a quarter counter-clockwise, "below" becomes "right" and "right" becomes "up".
        WorldPlacement{"UpperLeftTurnedAboutTheAnchor",
                       {0, 0, -10},
                       {0, 0, 0},
                       A::UpperLeft,
                       90,
                       80,
                       120,
                       1,
                       -1}),
    ByName());

// fontSize is in pixels at 100 pixels a world unit: 200 is an em of 2 world units, 48 pixels
// at this camera's 24 pixels a unit, in which DejaVu's capital H stands 0.73 em (35 pixels).
struct WorldSize {
    const char* name;
    float orthographicSize;
    Vec3 scale;
    int inkHeight;
};

void PrintTo(const WorldSize& w, std::ostream* os) {
    *os << w.name;
}

class WorldTextSize : public SdlWorldText, public testing::WithParamInterface<WorldSize> {};

TEST_P(WorldTextSize, FollowsTheCamerasPixelsPerUnitAndTheWorldScale) {
    const WorldSize& w = GetParam();
    AddCamera({0, 0, -10}, w.orthographicSize);
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalScale(w.scale);
    AddText("H", 200, {0, 0, 0}, &parent);
    Open();
    const Ink ink = InkOf(platform->ReadPixels());
    EXPECT_NEAR(ink.height, w.inkHeight, 3);
    EXPECT_NEAR(ink.x, 80, 3);
    EXPECT_NEAR(ink.y, 120, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldTextSize,
                         testing::Values(WorldSize{"AtTheReferenceScale", 5, {1, 1, 1}, 35},
                                         WorldSize{"CameraZoomedOut", 10, {1, 1, 1}, 17},
                                         WorldSize{"ScaledUp", 5, {2, 2, 1}, 70},
                                         WorldSize{"MirroredStillDrawn", 5, {-1, -1, 1}, 35}),
                         ByName());

TEST_F(SdlWorldText, ALabelDrawsOnItsMarkerAndUnderWhatSortsAbove) {
    WriteArt("marker", SolidSvg("#0000ff"));
    WriteArt("cover", SolidSvg("#ff0000"));
    AddCamera();
    SpriteRenderer& marker = AddSprite("marker", {6, 4}, {0, 0, 0});
    marker.sortingOrder = 20;
    Text& label = AddText("x5", 200, {0, 0, 0}, &marker.sceneObject());
    label.color = {1, 1, 1, 1};
    auto whiteOnMarker = [&] {
        const PixelImage frame = platform->ReadPixels();
        int white = 0;
        // The marker's 144 x 96 pixels, less an edge where it blends with the background.
        for (int y = 74; y < 166; ++y)
            for (int x = 10; x < 150; ++x)
                white += frame.Get(x, y).b > 128 && frame.Get(x, y).r > 128;
        return white;
    };
    Open();
    EXPECT_GT(whiteOnMarker(), 100) << "the label is hidden under its marker";
    EXPECT_PRED3(Near, Probe(12, 120), kBlue, 0);

    // A sprite that sorts above the label covers it; a transparent label draws nothing.
    SpriteRenderer& cover = AddSprite("cover", {1, 1}, {0, 0, 0});
    cover.sortingOrder = 22;
    cover.transform().SetLocalScale({6, 4, 1});
    EXPECT_EQ(whiteOnMarker(), 0);
    cover.SetEnabled(false);
    label.color = {1, 1, 1, 0};
    EXPECT_EQ(whiteOnMarker(), 0) << "a transparent label still drew";
}

// Frames composed in rectangles (only what changed since the last frame) against the same
// frame composed whole: a translucent layer in pieces under everything, sprites that move,
// turn, scale and go, a UI image and a label over them.
struct FrameChange {
    const char* name;
    std::function<void(Scene&)> change;
};

void PrintTo(const FrameChange& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFrames : public SdlUiRendering, public testing::WithParamInterface<FrameChange> {
protected:
    void SetUpScene() {
        WriteArt("haze", SolidSvg("#3060c0", 0.5f));
        WriteArt("box", SolidSvg("#ff0000"));
        WriteArt("dot", SolidSvg("#00a000", 0.7f));
        WriteArt("panel", QuadrantSvg());
        AddCamera({0, 0, -10}, 5, {0.9f, 0.95f, 1, 1});
        // 8 x 10 units over a 160 x 240 frame: pieces of 64 pixels, blended.
        AddSprite("haze", {8, 10}, {0, 0, 0}).sortingOrder = -5;
        AddSprite("box", {1, 1}, {-1, 2, 0}).sceneObject().SetName("hero");
        AddSprite("dot", {1, 1}, {1.5f, -1, 0}).sceneObject().SetName("turned");
        WriteArt("small", SolidSvg("#c000c0"));
        AddSprite("small", {0.5f, 0.5f}, {-2, -3, 0});
        scene.System<SpriteCatalog>().Define("panel", Sprite{{1, 1}, 100});
        Element("panel", {0, -260}, {240, 120}).AddComponent<Image>().sprite = "panel";
        Text& label = Element("label", {0, 300}, {400, 100}).AddComponent<Text>();
        label.text = "Score 10";
        label.fontSize = 60;
        label.color = {0, 0, 0, 1};
        Find("turned").transform().SetRotation(20);
    }
    // Frames until one draws nothing new: the UI images made at the size they are drawn.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            platform->atlas().FinishLoading();
            platform->RunFrame(1.0 / 60);
            if (platform->renderer().damage().nothing())
                return;
        }
        ADD_FAILURE() << "a still frame is drawn again";
    }
    SceneObject& Find(const std::string& name) {
        SceneObject* object = scene.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
};

TEST_P(DamagedFrames, AreThePixelsOfTheFrameComposedWhole) {
    SetUpScene();
    Open();
    Settle();
    GetParam().change(scene);
    platform->Present();
    const FrameDamage& damage = platform->renderer().damage();
    ASSERT_FALSE(damage.nothing());
    ASSERT_FALSE(damage.all()) << "the change damages a part of the frame only";
    const PixelImage inParts = platform->ReadPixels(SdlPlatform::Compose::Changes);
    const PixelImage whole = platform->ReadPixels(SdlPlatform::Compose::Whole);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(inParts.width, whole.width);
    int wrong = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x)
            if (inParts.Get(x, y) != whole.Get(x, y) && ++wrong <= 5) {
                std::ostringstream what;
                what << x << ", " << y << " is " << inParts.Get(x, y) << ", not "
                     << whole.Get(x, y);
                ADD_FAILURE() << what.str();
            }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFrames,
    testing::Values(FrameChange{"ASpriteMoves",
                                [](Scene& s) {
                                    s.Find("hero")->transform().SetPosition({-0.7f, 2.3f, 0});
                                }},
                    FrameChange{"ATurnedSpriteTurns",
                                [](Scene& s) { s.Find("turned")->transform().SetRotation(35); }},
                    FrameChange{"ASpriteGrows",
                                [](Scene& s) {
                                    s.Find("small")->transform().SetLocalScale({1.3f, 1.3f, 1});
                                }},
                    FrameChange{"ASpriteGoes", [](Scene& s) { s.Find("hero")->SetActive(false); }},
                    FrameChange{"ASpriteGoesBehindTheLayer",
                                [](Scene& s) {
                                    s.Find("hero")->GetComponent<SpriteRenderer>()->sortingOrder =
                                        -10;
                                }},
                    FrameChange{"TheLabelChanges",
                                [](Scene& s) {
                                    s.Find("label")->GetComponent<Text>()->text = "Score 11";
                                }}),
    ByName());

TEST_F(DamagedFrames, AStillFrameIsNeitherComposedNorPresented) {
    SetUpScene();
    Open();
    Settle();
    EXPECT_TRUE(platform->renderer().damage().nothing());
    // A lost picture (the window uncovered, resized) is composed again in full.
    platform->renderer().RedrawAll();
    platform->RunFrame(1.0 / 60);
    EXPECT_TRUE(platform->renderer().damage().all());
}

} // namespace
} // namespace engine::testing_sdl
