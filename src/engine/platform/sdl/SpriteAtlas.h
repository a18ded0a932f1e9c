#pragma once

#include "engine/core/Math.h"
#include "engine/platform/sdl/ArtLoader.h"
#include "engine/platform/sdl/FrameDamage.h"
#include "engine/platform/sdl/ImageTiles.h"
#include "engine/platform/sdl/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteId.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Scene;
class SpriteCatalog;

// The textures of the sprites, rasterised from <art folder>/<sprite id>.svg. A world sprite
// is rasterised at the main camera's pixels per unit, so that an unturned, unscaled sprite is
// copied pixel for pixel: SDL's software renderer blends an unscaled copy several times faster
// than a scaled one. That figure is rounded up to a multiple of 4 so that a zooming camera
// re-rasterises in steps. A UI image is rasterised at size x pixelsPerUnit x density, the
// density being screen pixels per reference pixel (the UI root scale, rounded up to a quarter),
// and is stretched over its rect. A sprite without an SVG (or with a broken one) gets a
// magenta and black checker and one warning on the log, once per id.
//
// A world sprite is kept as the pieces of it that show (ImageTiles): a mostly empty layer
// costs only its clouds. Preloaded art is rasterised by an ArtLoader's threads; a sprite drawn
// before its turn is made at once (or waited for, when a thread has begun it).
class SpriteAtlas {
public:
    struct Piece {
        ImageTile tile; // where in the sprite's pixels, and whether it is opaque
        // Kept when the frame is drawn in software, for the SoftwareCompositor; tile.width a row.
        std::vector<std::uint32_t> pixels;
        // Made at once when the frame is drawn by a GPU; else when first drawn through SDL.
        SDL_Texture* texture = nullptr;
        bool smooth = true;       // filtered when stretched (not a placeholder's checker)
        std::uint64_t serial = 0; // NewPictureSerial(): which pixels these are
    };
    struct Entry {
        std::vector<Piece> pieces; // none for a sprite of no size or with nothing that shows
        int width = 0;
        int height = 0;
        bool placeholder = false;
        bool opaque = false;     // no pixel lets anything through: drawn without blending
        Sprite sprite;           // as rasterised, to notice a redefined size
        float pixelsPerUnit = 0; // texture pixels per world unit, as rasterised
        std::optional<std::uint32_t> uniform; // the colour of every pixel, if only one
        // The one piece that is the whole sprite, or null.
        const Piece* whole() const;
    };

    SpriteAtlas(SDL_Renderer& renderer, std::filesystem::path artDir);
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    // Re-rasterises the UI images made so far when the rounded density changes.
    void SetDensity(float density);
    // Keep every piece's pixels for drawing straight into a software frame, and make textures
    // only for what SDL itself must draw (turned, scaled or tinted copies). Before any art.
    void KeepPixels(bool keep) { keepPixels_ = keep; }
    bool keepsPixels() const { return keepPixels_; }
    // The piece's texture, made now from its pixels if it has none yet; null if SDL fails.
    SDL_Texture* Texture(const Piece& piece);

    // The density UI images are rasterised at (rounded up to a quarter, at least a quarter).
    float density() const { return density_; }
    static float RoundDensity(float density);

    // Re-rasterises the world sprites made so far when the main camera's rounded pixels per
    // unit change, and makes those a Preload left waiting for it.
    void SetWorldPixelsPerUnit(float pixelsPerUnit);
    static float RoundPixelsPerUnit(float pixelsPerUnit);

    // The texture of a world sprite, made on first use and remade when its size changed.
    const Entry& GetWorld(const SpriteId& id, const Sprite& sprite);
    // The texture of a UI image, likewise. Given the size in pixels it is drawn at: once it
    // has been drawn at that size on two frames running, the loader makes it at exactly that
    // size (stretched as the rect stretches it), so that its copies are pixel for pixel, not
    // SDL's slow stretching blend; until then, and while the size keeps changing (a box that
    // pops up), the image at its own size is stretched.
    const Entry& Get(const SpriteId& id, const Sprite& sprite, Vec2 drawnPixels = {0, 0});
    // Queues every catalog sprite that has an SVG in the art folder to be rasterised as a
    // world sprite on the loader's threads; before the camera's pixels per unit are known, on
    // the first SetWorldPixelsPerUnit.
    void Preload(const SpriteCatalog& catalog);
    // Queues the images of every UI element of the scene, shown or not, likewise: a box that
    // opens later then has its art ready.
    void PreloadImages(const Scene& scene);
    // Queues these world sprites and UI images (the first frame's) ahead of the rest, so that
    // the first frame waits for nothing else. Art already made or queued is left as it is.
    void PreloadFirst(const std::vector<std::pair<SpriteId, Sprite>>& world,
                      const std::vector<std::pair<SpriteId, Sprite>>& images);
    // Once a frame, before drawing: uploads the art the loader has finished since the last
    // call, and lets go of UI images made for a size not drawn for kForgetAfter frames.
    void BeginFrame();
    static constexpr int kForgetAfter = 600;
    // Blocks until the loader has made everything queued, and uploads it.
    void FinishLoading();
    // The world sprite made for that id, or null.
    const Entry* Find(const SpriteId& id) const;
    // The UI image made for that id, or null.
    const Entry* FindImage(const SpriteId& id) const;
    // The UI image made for that id at that size in pixels, or null.
    const Entry* FindImage(const SpriteId& id, int width, int height) const;
    std::size_t size() const { return world_.size() + images_.size() + sized_.size(); }

    // A 1 x 1 white texture, tinted to draw plain rectangles, and its serial.
    SDL_Texture* White();
    std::uint64_t whiteSerial() const { return whiteSerial_; }

    // Longest side of a sprite texture, in pixels; larger art is scaled down to fit.
    static constexpr int kMaxSide = 4096;

private:
    using Entries = std::unordered_map<SpriteId, Entry>;
    struct Sized {
        Entry entry;
        long lastDrawn = 0; // frame
    };
    struct Asked {
        long lastFrame = -2; // before any frame: a size asked for anew was not drawn last frame
        bool queued = false;
    };
    static std::string SizedKey(const SpriteId& id, int width, int height);
    void Install(ArtLoader::Done& done);
    void Replace(Entry& entry, const ArtLoader::Job& job, SpriteRaster& raster);
    const Entry& Fetch(Entries& entries, const SpriteId& id, const Sprite& sprite,
                       float pixelsPerUnit);
    void Build(const SpriteId& id, Entry& entry, float pixelsPerUnit, bool world);
    // Takes the raster's pixels.
    void Install(const SpriteId& id, Entry& entry, SpriteRaster& raster);
    void QueueWorld(const SpriteId& id, const Sprite& sprite);
    void QueueImage(const SpriteId& id, const Sprite& sprite);
    static void Free(Entry& entry);
    SDL_Texture* Upload(const std::uint32_t* pixels, int pitch, int width, int height, bool smooth);

    SDL_Renderer& renderer_;
    std::filesystem::path artDir_;
    float density_ = 1;
    float worldPixelsPerUnit_ = 0; // 0 until the first camera draws
    Entries world_;
    Entries images_;
    std::vector<std::pair<SpriteId, Sprite>> waiting_;
    std::unordered_set<SpriteId> queuedWorld_;     // by Preload or PreloadFirst, not made again
    std::unordered_set<SpriteId> queuedImages_;    // likewise
    std::unordered_map<std::string, Sized> sized_; // by SizedKey
    std::unordered_map<std::string, Asked> asked_; // sizes drawn lately, by SizedKey
    long frame_ = 0;
    bool keepPixels_ = false;
    std::unordered_set<SpriteId> reported_;
    SDL_Texture* white_ = nullptr;
    std::uint64_t whiteSerial_ = NewPictureSerial();
    // Last, so its threads stop before anything they could touch goes.
    std::unique_ptr<ArtLoader> loader_;
};

} // namespace engine
