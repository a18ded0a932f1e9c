#pragma once

#include "engine/core/Math.h"
#include "engine/platform/sdl/FrameDamage.h"
#include "engine/platform/sdl/SoftwareCompositor.h"
#include "engine/platform/sdl/SpriteAtlas.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIDrawList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Camera;
class Scene;
class SpriteAtlas;
class Text;

// Draws a scene's frame with an SDL renderer: the main camera's background colour clears the
// frame, its DrawList's sprites go on back to front, and the UIDrawList's images and texts
// over them. Nothing is presented: the caller presents, or reads the pixels first.
//
// Sprites: rasterised at the camera's pixels per unit (SpriteAtlas), centre at
// Camera::WorldToScreenPoint of the object, size = sprite size x |world
// scale| x the camera's pixels per unit, turned by the world z rotation (counter-clockwise
// as seen; SDL turns clockwise, so the angle is negated), mirrored by flipX and by negative
// scales, tinted by colour and alpha. World texts, in the same list, are anchored at their
// object's projected position by their alignment, rasterised at fontSize / 100 x the camera's
// pixels per unit and scaled by |world scale|, turned and tinted like sprites but never
// mirrored. Without a main camera only the UI draws, over black.
//
// A frame is recorded as a list of draws (DrawOp) before any pixel is touched, and compared
// with the last frame's (FrameDamage): the same list draws nothing at all, and when the frame
// is drawn in software straight into the window's pixels only the rectangles whose draws
// changed are composed again, each from its background up, so a still menu costs next to
// nothing and play costs what moves.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer& renderer, SpriteAtlas& atlas, TextCache& text);

    // Draws what it can straight into the window's pixels (SoftwareCompositor) when SDL draws
    // the frame in software and the atlas keeps its pixels.
    void DrawInto(SDL_Window* window) { window_ = window; }

    // Records the scene's frame and composes what changed since the last Draw (all of it when
    // the frame is not drawn into the window's own pixels, which SDL then keeps).
    void Draw(const Scene& scene);
    // What the last Draw composed: nothing, all of the frame, or its rects().
    const FrameDamage& damage() const { return damage_; }
    // The next Draw composes the whole frame (its pixels were lost, or must be known exact).
    void RedrawAll() { redrawAll_ = true; }

    // What the last Draw put on screen, for tests and the frame figures.
    std::size_t spritesDrawn() const { return spritesDrawn_; }
    std::size_t worldTextsDrawn() const { return worldTextsDrawn_; }
    std::size_t uiDrawn() const { return uiDrawn_; }

private:
    void Clear(const Camera* camera);
    void Compose();
    // The recorded draws that touch `clip`, clipped to it.
    void ComposeIn(const DrawOp::Rect& clip, bool whole);
    void Run(const DrawOp& op, const DrawOp::Rect& clip);
    void DrawSprite(const DrawList::Item& item, const Camera& camera);
    // A sprite kept in pieces: each where it lies in the sprite, turned about its centre.
    void DrawPieces(const SpriteAtlas::Entry& art, const DrawList::Item& item, Vec2 center,
                    Vec2 size, bool mirrored, bool upsideDown);
    // Straight into the frame's pixels when it can (software, unturned, unscaled, untinted),
    // else through SDL.
    void DrawPiece(const SpriteAtlas::Piece& piece, Color tint, Vec2 corner, Vec2 size,
                   float rotation, Vec2 pivot, bool flipX, bool flipY);
    // DrawPiece of a piece centred at `center`, turned about its centre.
    void DrawCentred(const SpriteAtlas::Piece& piece, Color tint, Vec2 center, Vec2 size,
                     float rotation, bool flipX, bool flipY);
    std::optional<SoftwareCompositor::Pixels> DirectTarget() const;
    void DrawImage(const Scene& scene, const UIDrawList::Item& item);
    // A rect of one straight ARGB colour, tinted, centred at `center`.
    void Fill(std::uint32_t colour, Color tint, Vec2 center, Vec2 size);
    void DrawText(const UIDrawList::Item& item);
    void DrawWorldText(const DrawList::Item& item, const Camera& camera);
    // Draws the text in a rect (centre and size in screen pixels, turned by rotation) by its
    // alignment in the tint, rasterised at pixelSize and its glyphs scaled by scale; false if
    // nothing drew.
    // In a rect (a UI text) it never draws outside it; a rect of size 0 (a world text) only
    // anchors it.
    bool PlaceText(const Text& text, Color tint, float pixelSize, Vec2 scale, Vec2 rectCenter,
                   Vec2 rectSize, float rotation);
    // The text rendered to fit the rect: as it is when it fits, else broken between words at
    // the rect's width when the lines fit its height, else at a smaller size.
    const TextCache::Texture& FittedText(const Text& text, int pixels, Vec2 scale, Vec2 rectSize);
    void Copy(SDL_Texture* texture, std::uint64_t picture, Color tint, Vec2 center, Vec2 size,
              float rotation, bool flipX, bool flipY);
    // Copies the texture over a rect whose corner is at `corner` (screen pixels), turned by
    // rotation about `pivot`, a point relative to that corner; blended unless opaque.
    void CopyAt(SDL_Texture* texture, std::uint64_t picture, Color tint, Vec2 corner, Vec2 size,
                float rotation, Vec2 pivot, bool flipX, bool flipY, bool opaque = false);

    SDL_Renderer& renderer_;
    SDL_Window* window_ = nullptr;
    std::optional<SoftwareCompositor::Pixels> direct_; // this frame's, when drawing into it
    std::optional<SoftwareCompositor::Pixels> lastDirect_;
    int width_ = 0, height_ = 0; // the frame's, in pixels
    std::vector<DrawOp> ops_;    // this frame's draws
    std::vector<DrawOp> last_;   // the last frame's
    FrameDamage damage_;
    bool redrawAll_ = true;
    SpriteAtlas& atlas_;
    TextCache& text_;
    DrawList sprites_;
    UIDrawList ui_;
    std::size_t spritesDrawn_ = 0;
    std::size_t worldTextsDrawn_ = 0;
    std::size_t uiDrawn_ = 0;
};

} // namespace engine
