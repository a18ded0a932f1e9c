/*
 * A frame is recorded before it is drawn: Draw turns the scene's camera, sprites and UI into an
 * ordered list of DrawOps, compares that list with the last frame's, and replays it only where the
 * two differ. The Draw*, Fill and Copy* methods append to ops_ and paint nothing themselves;
 * Compose, ComposeIn and Run do the painting afterwards. Two targets share this path, and direct_
 * tells them apart: when it is set, pixels go straight into the window's surface, otherwise
 * through SDL's renderer. It must therefore be settled, along with width_ and height_, before the
 * first op is recorded, since the kind and bounds of an op depend on it.
 */
#include "engine/platform/sdl/SdlRenderer.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/sdl/PixelImage.h"
#include "engine/platform/sdl/SpriteAtlas.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The element's scale relative to the root of its UI tree (the UI root), which PlacementOf
// folds into the rect but a text's glyphs need applied by hand.
Vec2 ScaleInUIRoot(const SceneObject& element) {
    // Climbs to the topmost parent and divides the two world scales: 3 under a root at 2 gives
    // 1.5. Signs are dropped, so glyphs are never mirrored, and a root flattened to zero gives 0
    // rather than infinity, which leaves an empty size for CopyAt to discard.
    const SceneObject* root = &element;
    while (root->parent())
        root = root->parent();
    const Vec3 e = element.transform().lossyScale();
    const Vec3 r = root->transform().lossyScale();
    auto ratio = [](float a, float b) { return b == 0.0f ? 0.0f : std::fabs(a / b); };
    return {ratio(e.x, r.x), ratio(e.y, r.y)};
}

// A control that cannot be pressed: darker and see-through, whatever its colours.
Color TintOf(const UIDrawList::Item& item) {
    const Color c = item.graphic->color;
    if (!item.disabled)
        return c;
    // Blue keeps slightly more than red and green, so a disabled white control turns a cool grey:
    // (1, 1, 1, 1) becomes (0.55, 0.55, 0.6, 0.55).
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.6f, c.a * 0.55f};
}

// Relies on Text::Alignment counting along rows of three, and on TextCache::Align listing its
// columns in the same order: value 5 is column 2 of row 1. Reordering either enum breaks this
// function, and RowSign depends on the same layout.
TextCache::Align Column(Text::Alignment alignment) {
    return static_cast<TextCache::Align>(static_cast<int>(alignment) % 3);
}

// -1 for the upper row, 0 for the middle one, 1 for the lower one (screen y points down).
float RowSign(Text::Alignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) / 3 - 1);
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer& renderer, SpriteAtlas& atlas, TextCache& text)
    : renderer_(renderer), atlas_(atlas), text_(text) {}

// Records, compares, then paints. The order matters: damage can be worked out only once the list
// is complete, and the list becomes last_ only after it has been painted.
void SdlRenderer::Draw(const Scene& scene) {
    spritesDrawn_ = worldTextsDrawn_ = uiDrawn_ = 0;
    direct_ = DirectTarget();
    if (direct_) {
        width_ = direct_->width;
        height_ = direct_->height;
    } else if (SDL_GetRendererOutputSize(&renderer_, &width_, &height_) != 0) {
        // With no size to go by, the frame counts as empty rather than keeping the size of an
        // earlier one.
        width_ = height_ = 0;
    }
    // After the swap at the end of Draw this holds the list from two frames back; clearing it lets
    // its storage be used again.
    ops_.clear();
    const Camera* camera = Camera::Main(scene);
    Clear(camera);
    if (camera) {
        // Has to come before the sprites are recorded, since DrawSprite asks the atlas for world
        // art at this zoom.
        atlas_.SetWorldPixelsPerUnit(camera->pixelsPerUnit());
        sprites_.Build(scene, *camera);
        for (const DrawList::Item& item : sprites_.items()) {
            if (item.text)
                DrawWorldText(item, *camera);
            else
                DrawSprite(item, *camera);
        }
    }
    // Recorded after the world and, as ops run in list order, painted over it.
    ui_.Build(scene);
    for (const UIDrawList::Item& item : ui_.items()) {
        if (item.image)
            DrawImage(scene, item);
        else
            DrawText(item);
    }
    // Only the window's own pixels keep the last frame; a renderer's back buffer does not.
    const bool kept = direct_ && lastDirect_ && direct_->data == lastDirect_->data &&
                      direct_->width == lastDirect_->width &&
                      direct_->height == lastDirect_->height &&
                      direct_->pitch == lastDirect_->pitch;
    // Compares with the ops of the last frame drawn, not with pixels, so a visible change has to
    // show up in an op's fields to be repainted. redrawAll_ bypasses the comparison for one frame.
    if (redrawAll_)
        damage_.SetAll(width_, height_);
    else
        damage_.Compare(last_, ops_, width_, height_);
    // Partial damage is painted over what the last frame left behind. If the target does not still
    // hold those pixels, the areas outside the damage would show stale or undefined content, so
    // the whole frame is painted.
    if (!damage_.all() && !damage_.nothing() && !kept)
        damage_.SetAll(width_, height_);
    redrawAll_ = false;
    lastDirect_ = direct_;
    // Ops marked here are skipped by ComposeIn. This is kept to direct frames, where a fill's
    // bounds are exactly the pixels it paints; on the other path Fill widens them, so they would
    // claim more than is covered.
    if (direct_)
        MarkHidden(ops_, width_, height_);
    Compose();
    // Keeps this frame's ops for the next comparison without copying them.
    std::swap(ops_, last_);
}

void SdlRenderer::Compose() {
    if (damage_.nothing())
        return;
    if (damage_.all()) {
        SDL_RenderSetClipRect(&renderer_, nullptr);
        ComposeIn({0, 0, width_, height_}, true);
        return;
    }
    // Replays the list once per damaged rect, clipped to it, so that translucent ops blend over a
    // freshly painted background and not over their own earlier result.
    for (const DrawOp::Rect& r : damage_.rects()) {
        const SDL_Rect clip{r.x, r.y, r.w, r.h};
        SDL_RenderSetClipRect(&renderer_, &clip);
        ComposeIn(r, false);
    }
    // The clip is renderer state and would otherwise cut off whatever is drawn next.
    SDL_RenderSetClipRect(&renderer_, nullptr);
}

// Runs the ops back to front, in the order recorded. For a partial frame, those whose bounds miss
// the clip are skipped; rects are half-open, so an op ending at x = 100 does not touch a clip
// starting there. Bounds that are too small would leave stale pixels behind, while bounds that are
// too large only cost time.
void SdlRenderer::ComposeIn(const DrawOp::Rect& clip, bool whole) {
    for (const DrawOp& op : ops_) {
        if (op.hidden)
            continue;
        if (!whole) {
            const DrawOp::Rect& b = op.bounds;
            if (b.x >= clip.x + clip.w || b.y >= clip.y + clip.h || b.x + b.w <= clip.x ||
                b.y + b.h <= clip.y)
                continue;
        }
        Run(op, clip);
    }
}

void SdlRenderer::Run(const DrawOp& op, const DrawOp::Rect& clip) {
    // The part of the frame inside the clip, for the compositor.
    auto within = [&]() {
        // Moves the origin to the clip's corner but keeps the full row pitch: with a pitch of 640,
        // a clip at (10, 2) starts 1290 pixels in. Positions handed to the compositor must have
        // the clip's corner subtracted to match.
        SoftwareCompositor::Pixels p = *direct_;
        p.data += static_cast<std::ptrdiff_t>(clip.y) * p.pitch + clip.x;
        p.width = clip.w;
        p.height = clip.h;
        return p;
    };
    const PixelImage::Rgba c = PixelImage::Unpack(op.colour);
    switch (op.kind) {
    case DrawOp::Kind::Clear:
        SDL_SetRenderDrawColor(&renderer_, c.r, c.g, c.b, 255);
        if (direct_) {
            // A fill, not SDL_RenderClear, which would not keep to the clip.
            SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(&renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderClear(&renderer_);
        }
        return;
    case DrawOp::Kind::Blend:
        // SDL may still be holding earlier draws in its queue. They have to land in the surface
        // before the compositor writes there, or they would come out on top of this op.
        SDL_RenderFlush(&renderer_);
        // The bounds double as the picture's width, height and row length, so they must match its
        // pixels exactly, without a margin. The offset is negative when the piece starts before
        // the clip: a piece at x = 90 in a clip from 100 is placed at -10.
        SoftwareCompositor::Blend(within(), {op.pixels, op.bounds.w, op.bounds.h, op.bounds.w},
                                  op.bounds.x - clip.x, op.bounds.y - clip.y, op.opaque);
        return;
    case DrawOp::Kind::Fill: {
        if (direct_) {
            SDL_RenderFlush(&renderer_);
            SoftwareCompositor::Fill(within(), op.colour, op.bounds.x - clip.x,
                                     op.bounds.y - clip.y, op.bounds.w, op.bounds.h);
            return;
        }
        const SDL_FRect rect{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
        // An opaque fill replaces what is below it, so the blend can be skipped.
        SDL_SetRenderDrawBlendMode(&renderer_,
                                   c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(&renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(&renderer_, &rect);
        return;
    }
    case DrawOp::Kind::Copy: {
        // Blend mode and colour modulation stay with a texture between draws, and several ops may
        // share one texture, so they are set again for each copy.
        SDL_SetTextureBlendMode(op.texture, op.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(op.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(op.texture, c.a);
        const SDL_FRect dst{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
        // SDL measures the pivot from the corner of dst, not from the corner of the frame.
        const SDL_FPoint turnAbout{op.pivot[0], op.pivot[1]};
        SDL_RenderCopyExF(&renderer_, op.texture, nullptr, &dst, op.rotation, &turnAbout,
                          static_cast<SDL_RendererFlip>(op.flip));
        return;
    }
    }
}

// Decides whether this frame can bypass SDL's renderer. That takes a window, an atlas that keeps
// its pixels in memory, and a surface of 32-bit pixels that can be written without locking;
// otherwise the result is empty and the frame goes through SDL.
std::optional<SoftwareCompositor::Pixels> SdlRenderer::DirectTarget() const {
    if (!window_ || !atlas_.keepsPixels())
        return std::nullopt;
    // Fetched anew for each frame because SDL invalidates the surface when the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || SDL_MUSTLOCK(surface) || !surface->pixels ||
        (surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
         surface->format->format != SDL_PIXELFORMAT_RGB888))
        return std::nullopt;
    // SDL gives the pitch in bytes, the compositor counts in pixels: 2560 becomes 640.
    return SoftwareCompositor::Pixels{static_cast<std::uint32_t*>(surface->pixels), surface->w,
                                      surface->h, surface->pitch / 4};
}

// Without a camera the frame is cleared to black, so that UI alone still has a background. The
// bounds carry the frame's size, and the alpha is forced to opaque whatever the camera's colour
// says.
void SdlRenderer::Clear(const Camera* camera) {
    const Color c = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    DrawOp op;
    op.kind = DrawOp::Kind::Clear;
    op.colour = PixelImage::Pack({Channel(c.r), Channel(c.g), Channel(c.b), 255});
    op.bounds = {0, 0, width_, height_};
    ops_.push_back(op);
}

void SdlRenderer::DrawSprite(const DrawList::Item& item, const Camera& camera) {
    if (!item.sprite)
        return;
    const SpriteAtlas::Entry& art = atlas_.GetWorld(item.renderer->sprite, *item.sprite);
    const float ppu = camera.pixelsPerUnit();
    // The size uses the scale without its sign, which turns into a flip below: 2 units at scale
    // -1.5 and 64 pixels per unit is 192 pixels wide, mirrored.
    const Vec2 size{item.sprite->size.x * std::fabs(item.scale.x) * ppu,
                    item.sprite->size.y * std::fabs(item.scale.y) * ppu};
    // Two mirrorings cancel out: flipX on an object with a negative x scale shows the art the
    // right way round.
    const bool mirrored = item.flipX != (item.scale.x < 0);
    const bool upsideDown = item.scale.y < 0;
    const Vec2 center = camera.WorldToScreenPoint(item.position);
    if (const SpriteAtlas::Piece* whole = art.whole())
        DrawCentred(*whole, item.color, center, size, item.rotation, mirrored, upsideDown);
    else
        DrawPieces(art, item, center, size, mirrored, upsideDown);
    ++spritesDrawn_;
}

void SdlRenderer::DrawPieces(const SpriteAtlas::Entry& art, const DrawList::Item& item, Vec2 center,
                             Vec2 size, bool mirrored, bool upsideDown) {
    const Vec2 corner{center.x - 0.5f * size.x, center.y - 0.5f * size.y};
    // Screen pixels per art pixel, as pieces are laid out in the pixels of the art.
    const float kx = size.x / static_cast<float>(art.width);
    const float ky = size.y / static_cast<float>(art.height);
    for (const SpriteAtlas::Piece& piece : art.pieces) {
        const ImageTile& t = piece.tile;
        // Where the piece lies once the sprite is mirrored, its edges rounded to whole pixels
        // so neighbouring pieces meet without a gap or an overlap at any scale.
        const int x = mirrored ? art.width - t.x - t.width : t.x;
        const int y = upsideDown ? art.height - t.y - t.height : t.y;
        // Neighbours compute their shared edge from the same whole number, so both round it alike.
        // Art 300 wide drawn at 150 from x = 10.3, split at 200, puts that edge at 110.3, hence
        // 110, for both pieces.
        const float left = std::round(corner.x + static_cast<float>(x) * kx);
        const float top = std::round(corner.y + static_cast<float>(y) * ky);
        const float right = std::round(corner.x + static_cast<float>(x + t.width) * kx);
        const float bottom = std::round(corner.y + static_cast<float>(y + t.height) * ky);
        // The pivot is the sprite's centre seen from this piece's corner, so that all the pieces
        // turn as one picture instead of each about its own middle.
        DrawPiece(piece, item.color, {left, top}, {right - left, bottom - top}, item.rotation,
                  {center.x - left, center.y - top}, mirrored, upsideDown);
    }
}

void SdlRenderer::DrawCentred(const SpriteAtlas::Piece& piece, Color tint, Vec2 center, Vec2 size,
                              float rotation, bool flipX, bool flipY) {
    const Vec2 half{0.5f * size.x, 0.5f * size.y};
    DrawPiece(piece, tint, {center.x - half.x, center.y - half.y}, size, rotation, half, flipX,
              flipY);
}

void SdlRenderer::DrawPiece(const SpriteAtlas::Piece& piece, Color tint, Vec2 corner, Vec2 size,
                            float rotation, Vec2 pivot, bool flipX, bool flipY) {
    const ImageTile& t = piece.tile;
    const bool plain = tint.r >= 1 && tint.g >= 1 && tint.b >= 1 && tint.a >= 1;
    // Less than half a pixel of difference counts as unscaled: a 128-pixel piece asked for at
    // 128.4 is drawn at 128.
    const bool unscaled = std::fabs(size.x - static_cast<float>(t.width)) < 0.5f &&
                          std::fabs(size.y - static_cast<float>(t.height)) < 0.5f;
    // The compositor can only lay pixels down as they are, so a tint, scaling, turn or flip sends
    // the piece through a texture instead.
    if (direct_ && !piece.pixels.empty() && plain && unscaled && rotation == 0 && !flipX &&
        !flipY) {
        DrawOp op;
        op.kind = DrawOp::Kind::Blend;
        op.opaque = t.opaque;
        op.picture = piece.serial;
        // Only the address is recorded, and Run reads it later, so the piece's pixels must stay in
        // place until the frame is composed.
        op.pixels = piece.pixels.data();
        op.bounds = {static_cast<int>(std::lround(corner.x)),
                     static_cast<int>(std::lround(corner.y)), t.width, t.height};
        ops_.push_back(op);
        return;
    }
    SDL_Texture* texture = atlas_.Texture(piece);
    if (!texture)
        return;
    // Copying an opaque texture outright skips the blend; a translucent tint still needs it.
    CopyAt(texture, piece.serial, tint, corner, size, rotation, pivot, flipX, flipY,
           t.opaque && tint.a >= 1);
}

void SdlRenderer::DrawImage(const Scene& scene, const UIDrawList::Item& item) {
    const UIRoot::Placement& at = item.placement;
    const Color tint = TintOf(item);
    ++uiDrawn_;
    if (item.image->sprite.empty()) {
        // SDL's fill has no rotation, so a turned plain rect is a white texture stretched and
        // tinted.
        if (at.rotation == 0)
            Fill(0xFFFFFFFFu, tint, at.center, at.size);
        else
            Copy(atlas_.White(), atlas_.whiteSerial(), tint, at.center, at.size, at.rotation, false,
                 false);
        return;
    }
    const Sprite* sprite = SpriteCatalog::Find(scene, item.image->sprite);
    // An id the catalog lacks still shows: its placeholder, stretched over the rect.
    constexpr Sprite kStandIn{{1, 1}, 64};
    // A turned copy is SDL's slow path whatever the size: no point making art for it.
    const Vec2 drawn = at.rotation == 0 ? at.size : Vec2{0, 0};
    const SpriteAtlas::Entry& art =
        atlas_.Get(item.image->sprite, sprite ? *sprite : kStandIn, drawn);
    // A plain colour (a shade over the screen, a bar) is filled, not stretched: SDL's software
    // renderer stretches a translucent texture several times slower than it fills.
    if (art.uniform && at.rotation == 0) {
        Fill(*art.uniform, tint, at.center, at.size);
    } else if (const SpriteAtlas::Piece* whole = art.whole()) {
        DrawCentred(*whole, tint, at.center, at.size, at.rotation, false, false);
    }
}

// Multiplies the colour by the tint channel by channel: alpha 128 under a tint of 0.5 becomes 64.
// Rects that would show nothing are dropped, and the negated comparisons drop a NaN size too.
void SdlRenderer::Fill(std::uint32_t colour, Color tint, Vec2 center, Vec2 size) {
    const PixelImage::Rgba c = PixelImage::Unpack(colour);
    const auto times = [](std::uint8_t channel, float by) {
        return Channel(static_cast<float>(channel) / 255.0f * by);
    };
    const Uint8 alpha = times(c.a, tint.a);
    if (alpha == 0 || !(size.x > 0) || !(size.y > 0))
        return;
    const PixelImage::Rgba tinted{times(c.r, tint.r), times(c.g, tint.g), times(c.b, tint.b),
                                  alpha};
    const SDL_FRect rect{center.x - 0.5f * size.x, center.y - 0.5f * size.y, size.x, size.y};
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.colour = PixelImage::Pack(tinted);
    op.dst[0] = rect.x;
    op.dst[1] = rect.y;
    op.dst[2] = rect.w;
    op.dst[3] = rect.h;
    const auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    const int x = edge(rect.x), y = edge(rect.y);
    // Rounds both edges rather than the width, so adjoining fills meet: from 10.4 with width 20.2
    // the edges are 10 and 31, where a neighbour starting at 30.6 begins. Rounding the width would
    // stop at 30 and leave a gap.
    op.bounds = {x, y, edge(rect.x + rect.w) - x, edge(rect.y + rect.h) - y};
    if (!direct_) { // SDL's fill may cover a pixel more either way
        // The same rect, from 10.4 to 30.6, is given bounds from 9 to 33.
        op.bounds = {
            static_cast<int>(std::floor(rect.x)) - 1, static_cast<int>(std::floor(rect.y)) - 1,
            static_cast<int>(std::ceil(rect.w)) + 3, static_cast<int>(std::ceil(rect.h)) + 3};
    }
    ops_.push_back(op);
}

void SdlRenderer::DrawText(const UIDrawList::Item& item) {
    const Text& text = *item.text;
    const UIRoot::Placement& at = item.placement;
    if (PlaceText(text, TintOf(item), text.fontSize * item.scaleFactor,
                  ScaleInUIRoot(text.sceneObject()), at.center, at.size, at.rotation))
        ++uiDrawn_;
}

void SdlRenderer::DrawWorldText(const DrawList::Item& item, const Camera& camera) {
    // Makes text zoom with the world: when the camera shows kTextPixelsPerUnit pixels per unit,
    // the font size is the pixel size.
    const float pixels =
        item.text->fontSize / DrawList::kTextPixelsPerUnit * camera.pixelsPerUnit();
    // Glyphs are never mirrored, so a label under a flipped parent still reads.
    const Vec2 scale{std::fabs(item.scale.x), std::fabs(item.scale.y)};
    // No rect in the world: the object's position is the anchor the alignment names.
    if (PlaceText(*item.text, item.text->color, pixels, scale,
                  camera.WorldToScreenPoint(item.position), {0, 0}, item.rotation))
        ++worldTextsDrawn_;
}

// Renders the text at a size that fits, aligns it in its rect, then turns that offset with the
// rect. An empty rect switches fitting off and makes rectCenter the anchor. Returns false when
// there is no texture, so callers do not count the text as drawn.
bool SdlRenderer::PlaceText(const Text& text, Color tint, float pixelSize, Vec2 scale,
                            Vec2 rectCenter, Vec2 rectSize, float rotation) {
    // Clamped before converting: a camera zoomed in to nothing makes the size unbounded.
    const int pixels = static_cast<int>(std::lround(std::clamp(pixelSize, 0.0f, 4096.0f)));
    const TextCache::Texture& rendered = FittedText(text, pixels, scale, rectSize);
    if (!rendered.texture)
        return false;
    Vec2 size{rendered.width * scale.x, rendered.height * scale.y};
    // Glyph sizes do not follow the pixel size exactly: what is still a little too large is
    // drawn smaller.
    if (rectSize.x > 0 && rectSize.y > 0 && size.x > 0 && size.y > 0) {
        // One factor for both axes keeps the glyphs' shape, and the 1 stops small text from being
        // enlarged.
        const float shrink = std::min({1.0f, rectSize.x / size.x, rectSize.y / size.y});
        size = {size.x * shrink, size.y * shrink};
    }
    // Where the text sits in its rect, from the rect's centre, before the rect turns.
    const float column = static_cast<float>(static_cast<int>(Column(text.alignment)) - 1);
    // Left-aligned text 120 wide in a rect of 200 moves by -40, from -100 to 20 about the centre.
    // With an empty rect the same text moves by +60, so it starts at the anchor.
    const float ox = column * 0.5f * (rectSize.x - size.x);
    const float oy = RowSign(text.alignment) * 0.5f * (rectSize.y - size.y);
    const float angle = rotation * kDegToRad;
    const float c = std::cos(angle), s = std::sin(angle);
    // Positive angles turn counter-clockwise while screen y points down, hence the signs: at 90
    // degrees an offset of 40 to the right becomes 40 upwards. Copy then turns the text about its
    // own centre by the same angle.
    const Vec2 center{rectCenter.x + ox * c + oy * s, rectCenter.y - ox * s + oy * c};
    Copy(rendered.texture, rendered.serial, tint, center, size, rotation, false, false);
    return true;
}

// Tries the text as it is, then wrapped at the same size, then on one wrap-free rendering at a
// smaller size. Without a usable rect or scale there is nothing to fit, and the first rendering is
// returned.
const TextCache::Texture& SdlRenderer::FittedText(const Text& text, int pixels, Vec2 scale,
                                                  Vec2 rectSize) {
    const TextCache::Align align = Column(text.alignment);
    const TextCache::Texture& whole = text_.Get(text.text, pixels, align);
    if (!whole.texture || !(rectSize.x > 0 && rectSize.y > 0) || !(scale.x > 0 && scale.y > 0))
        return whole;
    // Copied out so that the last step need not read whole again after Get has been called for
    // other renderings.
    const Vec2 size{whole.width * scale.x, whole.height * scale.y};
    auto fits = [&](const TextCache::Texture& t) {
        return t.width * scale.x <= rectSize.x + 0.5f && t.height * scale.y <= rectSize.y + 0.5f;
    };
    if (fits(whole))
        return whole;
    // Wrapping helps only text that is too wide and has a space to break at; text that is merely
    // too tall goes straight to the smaller size.
    if (size.x > rectSize.x && text.text.find(' ') != std::string::npos) {
        // The cache wraps in unscaled glyph pixels: a rect of 200 at scale 2 leaves 100.
        const int wrapWidth = static_cast<int>(rectSize.x / scale.x);
        const TextCache::Texture& wrapped = text_.Get(text.text, pixels, align, wrapWidth);
        if (wrapped.texture && fits(wrapped))
            return wrapped;
    }
    // The tighter side decides: 300 x 40 in a rect of 200 x 50 gives 0.667, so 25 pixels become
    // 16. The result is not measured again; PlaceText shrinks any remaining excess.
    const float fit = std::min(rectSize.x / size.x, rectSize.y / size.y);
    const int smaller = std::max(1, static_cast<int>(std::floor(static_cast<float>(pixels) * fit)));
    return text_.Get(text.text, smaller, align);
}

void SdlRenderer::Copy(SDL_Texture* texture, std::uint64_t picture, Color tint, Vec2 center,
                       Vec2 size, float rotation, bool flipX, bool flipY) {
    const Vec2 half{0.5f * size.x, 0.5f * size.y};
    CopyAt(texture, picture, tint, {center.x - half.x, center.y - half.y}, size, rotation, half,
           flipX, flipY);
}

// Records a textured copy together with a box that encloses it, for damage and clipping. Corner
// and size describe the rect before it turns, and the pivot is relative to that corner.
void SdlRenderer::CopyAt(SDL_Texture* texture, std::uint64_t picture, Color tint, Vec2 corner,
                         Vec2 size, float rotation, Vec2 pivot, bool flipX, bool flipY,
                         bool opaque) {
    if (!texture || !(size.x > 0) || !(size.y > 0) || !(tint.a > 0))
        return;
    DrawOp op;
    op.kind = DrawOp::Kind::Copy;
    op.opaque = opaque;
    op.flip = static_cast<std::uint8_t>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                        (flipY ? SDL_FLIP_VERTICAL : 0));
    op.picture = picture;
    op.texture = texture;
    op.colour =
        PixelImage::Pack({Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)});
    op.dst[0] = corner.x;
    op.dst[1] = corner.y;
    op.dst[2] = size.x;
    op.dst[3] = size.y;
    op.rotation = -rotation; // SDL turns clockwise
    op.pivot[0] = pivot.x;
    op.pivot[1] = pivot.y;
    // The rect's corners turned about the pivot, and a margin for SDL's rounding.
    const float angle = -rotation * kDegToRad;
    const float c = std::cos(angle), s = std::sin(angle);
    // Starting from the unturned corner can make the box larger than needed, never too small: a
    // 100 x 20 rect at the origin, turned 90 degrees about its middle, spans x 40 to 60 but gets 0
    // to 60, with y from -40 to 60.
    float x0 = corner.x, y0 = corner.y, x1 = corner.x, y1 = corner.y;
    for (const Vec2 k : {Vec2{0, 0}, Vec2{size.x, 0}, Vec2{0, size.y}, Vec2{size.x, size.y}}) {
        const float dx = k.x - pivot.x, dy = k.y - pivot.y;
        const float x = corner.x + pivot.x + dx * c - dy * s;
        const float y = corner.y + pivot.y + dx * s + dy * c;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // Takes the plain edges instead of those that went through the pivot and back, which may pick
    // up rounding errors.
    if (rotation == 0) {
        x0 = corner.x;
        y0 = corner.y;
        x1 = corner.x + size.x;
        y1 = corner.y + size.y;
    }
    // Far outside the frame the figures may not fit an int: such a copy draws nothing anyway.
    constexpr float kFar = 1 << 24;
    // Written as a negated test so that NaN coordinates fail it and are dropped as well.
    if (!(x1 > -kFar && y1 > -kFar && x0 < kFar && y0 < kFar))
        return;
    // Clamped before converting, since a huge rect that reaches into the frame passes the test
    // above. Edges at 10.3 and 40.6 give 8 and 43 with the margin.
    const int left = static_cast<int>(std::floor(std::max(x0, -kFar))) - 2;
    const int top = static_cast<int>(std::floor(std::max(y0, -kFar))) - 2;
    const int right = static_cast<int>(std::ceil(std::min(x1, kFar))) + 2;
    const int bottom = static_cast<int>(std::ceil(std::min(y1, kFar))) + 2;
    op.bounds = {left, top, right - left, bottom - top};
    ops_.push_back(op);
}

} // namespace engine
