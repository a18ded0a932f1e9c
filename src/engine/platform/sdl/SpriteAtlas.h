#pragma once

#include "engine/platform/sdl/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteId.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpriteCatalog;

// The textures of the sprites, rasterised from <art folder>/<sprite id>.svg at
// size (world units) x pixelsPerUnit x density pixels. The density is screen pixels per
// reference pixel (the canvas scale), so art stays sharp on a high-DPI or enlarged window;
// it is rounded up to a quarter so that dragging a window's edge re-rasterises in steps,
// not on every pixel. A sprite without an SVG (or with a broken one) gets a magenta and
// black checker and one line on stderr, once per id.
class SpriteAtlas {
public:
    struct Entry {
        SDL_Texture* texture = nullptr; // null for a sprite of no size
        int width = 0;
        int height = 0;
        bool placeholder = false;
        Sprite sprite;     // as rasterised, to notice a redefined size
        float density = 0; // as rasterised
    };

    SpriteAtlas(SDL_Renderer& renderer, std::filesystem::path artDir);
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    // Re-rasterises the textures made so far when the rounded density changes.
    void SetDensity(float density);
    // The density textures are rasterised at (rounded up to a quarter, at least a quarter).
    float density() const { return density_; }
    static float RoundDensity(float density);

    // The texture of a sprite, made on first use and remade when its size changed.
    const Entry& Get(const SpriteId& id, const Sprite& sprite);
    // Rasterises every catalog sprite that has an SVG in the art folder, so the first frames
    // need not.
    void Preload(const SpriteCatalog& catalog);
    // The entry made for that id, or null.
    const Entry* Find(const SpriteId& id) const;
    std::size_t size() const { return entries_.size(); }

    // A 1 x 1 white texture, tinted to draw plain rectangles.
    SDL_Texture* White();

    // Longest side of a sprite texture, in pixels; larger art is scaled down to fit.
    static constexpr int kMaxSide = 4096;

private:
    void Build(const SpriteId& id, Entry& entry);
    PixelImage Rasterize(const SpriteId& id, int width, int height, bool& placeholder);
    SDL_Texture* Upload(const PixelImage& image, bool smooth);

    SDL_Renderer& renderer_;
    std::filesystem::path artDir_;
    float density_ = 1;
    std::unordered_map<SpriteId, Entry> entries_;
    std::unordered_set<SpriteId> reported_;
    SDL_Texture* white_ = nullptr;
};

} // namespace engine
