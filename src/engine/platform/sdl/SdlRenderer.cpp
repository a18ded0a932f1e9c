#include "engine/platform/sdl/SdlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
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

namespace engine {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The element's scale relative to the root of its UI tree (the canvas), which PlacementOf
// folds into the rect but a text's glyphs need applied by hand.
Vec2 ScaleInCanvas(const GameObject& element) {
    const GameObject* root = &element;
    while (root->parent())
        root = root->parent();
    const Vec3 e = element.transform().lossyScale();
    const Vec3 r = root->transform().lossyScale();
    auto ratio = [](float a, float b) { return b == 0.0f ? 0.0f : std::fabs(a / b); };
    return {ratio(e.x, r.x), ratio(e.y, r.y)};
}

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

void SdlRenderer::Draw(const Scene& scene) {
    spritesDrawn_ = worldTextsDrawn_ = uiDrawn_ = 0;
    const Camera* camera = Camera::Main(scene);
    Clear(camera);
    if (camera) {
        atlas_.SetWorldPixelsPerUnit(camera->pixelsPerUnit());
        sprites_.Build(scene, *camera);
        for (const DrawList::Item& item : sprites_.items()) {
            if (item.text)
                DrawWorldText(item, *camera);
            else
                DrawSprite(item, *camera);
        }
    }
    ui_.Build(scene);
    for (const UIDrawList::Item& item : ui_.items()) {
        if (item.image)
            DrawImage(scene, item);
        else
            DrawText(item);
    }
}

void SdlRenderer::Clear(const Camera* camera) {
    const Color c = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(&renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
    SDL_RenderClear(&renderer_);
}

void SdlRenderer::DrawSprite(const DrawList::Item& item, const Camera& camera) {
    if (!item.sprite)
        return;
    const SpriteAtlas::Entry& art = atlas_.GetWorld(item.renderer->sprite, *item.sprite);
    const float ppu = camera.pixelsPerUnit();
    // Copying an opaque texture outright skips the blend, the costliest part of a full-screen
    // layer; a translucent tint still needs it.
    if (art.texture)
        SDL_SetTextureBlendMode(art.texture, art.opaque && item.color.a >= 1 ? SDL_BLENDMODE_NONE
                                                                             : SDL_BLENDMODE_BLEND);
    const Vec2 size{item.sprite->size.x * std::fabs(item.scale.x) * ppu,
                    item.sprite->size.y * std::fabs(item.scale.y) * ppu};
    const bool mirrored = item.flipX != (item.scale.x < 0);
    Copy(art.texture, item.color, camera.WorldToScreenPoint(item.position), size, item.rotation,
         mirrored, item.scale.y < 0);
    ++spritesDrawn_;
}

void SdlRenderer::DrawImage(const Scene& scene, const UIDrawList::Item& item) {
    SDL_Texture* texture = atlas_.White();
    if (!item.image->sprite.empty()) {
        const Sprite* sprite = SpriteCatalog::Find(scene, item.image->sprite);
        // An id the catalog lacks still shows: its placeholder, stretched over the rect.
        constexpr Sprite kStandIn{{1, 1}, 64};
        texture = atlas_.Get(item.image->sprite, sprite ? *sprite : kStandIn).texture;
    }
    Copy(texture, item.graphic->color, item.placement.center, item.placement.size,
         item.placement.rotation, false, false);
    ++uiDrawn_;
}

void SdlRenderer::DrawText(const UIDrawList::Item& item) {
    const Text& text = *item.text;
    const Canvas::Placement& at = item.placement;
    if (PlaceText(text, text.fontSize * item.scaleFactor, ScaleInCanvas(text.gameObject()),
                  at.center, at.size, at.rotation))
        ++uiDrawn_;
}

void SdlRenderer::DrawWorldText(const DrawList::Item& item, const Camera& camera) {
    const float pixels =
        item.text->fontSize / DrawList::kTextPixelsPerUnit * camera.pixelsPerUnit();
    // Glyphs are never mirrored, so a label under a flipped parent still reads.
    const Vec2 scale{std::fabs(item.scale.x), std::fabs(item.scale.y)};
    // No rect in the world: the object's position is the anchor the alignment names.
    if (PlaceText(*item.text, pixels, scale, camera.WorldToScreenPoint(item.position), {0, 0},
                  item.rotation))
        ++worldTextsDrawn_;
}

bool SdlRenderer::PlaceText(const Text& text, float pixelSize, Vec2 scale, Vec2 rectCenter,
                            Vec2 rectSize, float rotation) {
    // Clamped before converting: a camera zoomed in to nothing makes the size unbounded.
    const int pixels = static_cast<int>(std::lround(std::clamp(pixelSize, 0.0f, 4096.0f)));
    const TextCache::Texture& rendered = text_.Get(text.text, pixels, Column(text.alignment));
    if (!rendered.texture)
        return false;
    const Vec2 size{rendered.width * scale.x, rendered.height * scale.y};
    // Where the text sits in its rect, from the rect's centre, before the rect turns.
    const float column = static_cast<float>(static_cast<int>(Column(text.alignment)) - 1);
    const float ox = column * 0.5f * (rectSize.x - size.x);
    const float oy = RowSign(text.alignment) * 0.5f * (rectSize.y - size.y);
    const float angle = rotation * kDegToRad;
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 center{rectCenter.x + ox * c + oy * s, rectCenter.y - ox * s + oy * c};
    Copy(rendered.texture, text.color, center, size, rotation, false, false);
    return true;
}

void SdlRenderer::Copy(SDL_Texture* texture, Color tint, Vec2 center, Vec2 size, float rotation,
                       bool flipX, bool flipY) {
    if (!texture || !(size.x > 0) || !(size.y > 0) || !(tint.a > 0))
        return;
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    const SDL_FRect dst{center.x - 0.5f * size.x, center.y - 0.5f * size.y, size.x, size.y};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(&renderer_, texture, nullptr, &dst, -rotation, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

} // namespace engine
