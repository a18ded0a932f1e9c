#pragma once

#include "engine/platform/sdl/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteId.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpriteCatalog;

// The textures of the sprites, rasterised from <art folder>/<sprite id>.svg. A world sprite
// is rasterised at the main camera's pixels per unit, so that an unturned, unscaled sprite is
// copied pixel for pixel: SDL's software renderer blends an unscaled copy several times faster
// than a scaled one. That figure is rounded up to a multiple of 4 so that a zooming camera
// re-rasterises in steps. A UI image is rasterised at size x pixelsPerUnit x density, the
// density being screen pixels per reference pixel (the canvas scale, rounded up to a quarter),
// and is stretched over its rect. A sprite without an SVG (or with a broken one) gets a
// magenta and black checker and one line on stderr, once per id.
class SpriteAtlas {
public:
    struct Entry {
        SDL_Texture* texture = nullptr; // null for a sprite of no size
        int width = 0;
        int height = 0;
        bool placeholder = false;
        bool opaque = false;     // no pixel lets anything through: drawn without blending
        Sprite sprite;           // as rasterised, to notice a redefined size
        float pixelsPerUnit = 0; // texture pixels per world unit, as rasterised
    };

    SpriteAtlas(SDL_Renderer& renderer, std::filesystem::path artDir);
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    // Re-rasterises the UI images made so far when the rounded density changes.
    void SetDensity(float density);
    // The density UI images are rasterised at (rounded up to a quarter, at least a quarter).
    float density() const { return density_; }
    static float RoundDensity(float density);

    // Re-rasterises the world sprites made so far when the main camera's rounded pixels per
    // unit change, and makes those a Preload left waiting for it.
    void SetWorldPixelsPerUnit(float pixelsPerUnit);
    static float RoundPixelsPerUnit(float pixelsPerUnit);

    // The texture of a world sprite, made on first use and remade when its size changed.
    const Entry& GetWorld(const SpriteId& id, const Sprite& sprite);
    // The texture of a UI image, likewise.
    const Entry& Get(const SpriteId& id, const Sprite& sprite);
    // Rasterises every catalog sprite that has an SVG in the art folder as a world sprite, so
    // the first frames need not; before the camera's pixels per unit are known, on the first
    // SetWorldPixelsPerUnit.
    void Preload(const SpriteCatalog& catalog);
    // The world sprite made for that id, or null.
    const Entry* Find(const SpriteId& id) const;
    // The UI image made for that id, or null.
    const Entry* FindImage(const SpriteId& id) const;
    std::size_t size() const { return world_.size() + images_.size(); }

    // A 1 x 1 white texture, tinted to draw plain rectangles.
    SDL_Texture* White();

    // Longest side of a sprite texture, in pixels; larger art is scaled down to fit.
    static constexpr int kMaxSide = 4096;

private:
    using Entries = std::unordered_map<SpriteId, Entry>;
    const Entry& Fetch(Entries& entries, const SpriteId& id, const Sprite& sprite,
                       float pixelsPerUnit);
    void Build(const SpriteId& id, Entry& entry, float pixelsPerUnit);
    PixelImage Rasterize(const SpriteId& id, int width, int height, float pixelsPerUnit,
                         bool& placeholder);
    SDL_Texture* Upload(const PixelImage& image, bool smooth);

    SDL_Renderer& renderer_;
    std::filesystem::path artDir_;
    float density_ = 1;
    float worldPixelsPerUnit_ = 0; // 0 until the first camera draws
    Entries world_;
    Entries images_;
    std::vector<std::pair<SpriteId, Sprite>> waiting_;
    std::unordered_set<SpriteId> reported_;
    SDL_Texture* white_ = nullptr;
};

} // namespace engine
