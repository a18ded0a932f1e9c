/*
 * Keeps rasterised sprites in three maps: world sprites at the camera's scale, UI images at the
 * screen density, and UI images at an exact drawn size. Art arrives by two routes: Fetch builds a
 * missing or outdated entry at once, while the Queue methods leave it to the loader and BeginFrame
 * installs what has finished. Both routes end in the Install that turns a raster into pieces,
 * holding either pixels or textures. The frame counter decides when an exact size is worth making
 * and when it is let go, so BeginFrame must run once before each frame's drawing.
 */
#include "engine/platform/sdl/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>

namespace engine {

namespace {

// Pixel size of a sprite at pixelsPerUnit, scaled down uniformly to the largest texture side.
void RasterSize(const Sprite& sprite, float pixelsPerUnit, int& width, int& height) {
    const double w = static_cast<double>(sprite.size.x) * pixelsPerUnit;
    const double h = static_cast<double>(sprite.size.y) * pixelsPerUnit;
    // Art of 8192 by 2048 pixels gets a fit of 0.5 and becomes 4096 by 1024. The 1.0 in the
    // maximum keeps a sprite of no size from dividing by zero.
    const double fit = std::min(1.0, SpriteAtlas::kMaxSide / std::max({w, h, 1.0}));
    // A float size such as 6.4 times 100 comes out a hair over 640: rounding that up to 641
    // would stretch every copy of the texture by a pixel, and a stretched copy is SDL's slow
    // path. A thousandth of a pixel is no part of the art.
    constexpr double kSlack = 1e-3;
    width = static_cast<int>(std::ceil(w * fit - kSlack));
    height = static_cast<int>(std::ceil(h * fit - kSlack));
}

} // namespace

// A single piece is not enough: one trimmed to the visible part of the sprite is smaller than the
// entry and gives null.
const SpriteAtlas::Piece* SpriteAtlas::Entry::whole() const {
    return pieces.size() == 1 && pieces.front().tile.width == width &&
                   pieces.front().tile.height == height
               ? &pieces.front()
               : nullptr;
}

// Uploads on first use and stores the result in the piece. If the upload fails the texture stays
// null, so the next call tries again.
SDL_Texture* SpriteAtlas::Texture(const Piece& piece) {
    if (!piece.texture && !piece.pixels.empty()) {
        // Pieces are only ever reached through the atlas's own entries.
        Piece& own = const_cast<Piece&>(piece);
        own.texture = Upload(own.pixels.data(), own.tile.width * 4, own.tile.width, own.tile.height,
                             own.smooth);
    }
    return piece.texture;
}

SpriteAtlas::SpriteAtlas(SDL_Renderer& renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)),
      loader_(std::make_unique<ArtLoader>(artDir_)) {}

SpriteAtlas::~SpriteAtlas() {
    // The loader's threads end first; the textures then go while the renderer, which must outlive
    // the atlas, still exists.
    loader_.reset();
    for (Entries* entries : {&world_, &images_})
        for (auto& [id, entry] : *entries)
            Free(entry);
    for (auto& [key, sized] : sized_)
        Free(sized.entry);
    if (white_)
        SDL_DestroyTexture(white_);
}

void SpriteAtlas::Free(Entry& entry) {
    for (const Piece& piece : entry.pieces)
        if (piece.texture)
            SDL_DestroyTexture(piece.texture);
    entry.pieces.clear();
}

// A density of 1.1 becomes 4.4 quarters, rounded up to 5, hence 1.25. The small slack keeps a
// value a hair over a quarter step from climbing to the next one. NaN fails the first comparison
// and gives 1.
float SpriteAtlas::RoundDensity(float density) {
    if (!(density > 0) || !std::isfinite(density))
        return 1;
    return std::max(0.25f, std::ceil(density * 4 - 1e-4f) / 4);
}

// Rebuilds the UI images before returning, from the sprite stored in each entry. Exact-size images
// are left alone, since their pixel size does not depend on the density.
void SpriteAtlas::SetDensity(float density) {
    const float rounded = RoundDensity(density);
    if (rounded == density_)
        return;
    density_ = rounded;
    for (auto& [id, entry] : images_)
        Build(id, entry, entry.sprite.pixelsPerUnit * density_, false);
}

float SpriteAtlas::RoundPixelsPerUnit(float pixelsPerUnit) {
    constexpr float kStep = 4;
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return kStep;
    // Clamped first: a camera zoomed in to nothing makes the figure unbounded, and kMaxSide
    // caps the texture anyway.
    const float clamped = std::min(pixelsPerUnit, static_cast<float>(kMaxSide));
    // 101 pixels per unit gives 25.25 steps, rounded up to 26, hence 104.
    return std::max(kStep, std::ceil(clamped / kStep - 1e-4f) * kStep);
}

void SpriteAtlas::SetWorldPixelsPerUnit(float pixelsPerUnit) {
    const float rounded = RoundPixelsPerUnit(pixelsPerUnit);
    if (rounded != worldPixelsPerUnit_) {
        worldPixelsPerUnit_ = rounded;
        // Those drawn next are remade when drawn; the others as the loader gets to them.
        for (const auto& [id, entry] : world_)
            QueueWorld(id, entry.sprite);
    }
    // Preload fills this list while the camera's scale is unknown; from here on the scale is set
    // and the sprites can be queued.
    for (const auto& [id, sprite] : waiting_)
        QueueWorld(id, sprite);
    waiting_.clear();
}

const SpriteAtlas::Entry& SpriteAtlas::GetWorld(const SpriteId& id, const Sprite& sprite) {
    return Fetch(world_, id, sprite, worldPixelsPerUnit_);
}

void SpriteAtlas::PreloadFirst(const std::vector<std::pair<SpriteId, Sprite>>& world,
                               const std::vector<std::pair<SpriteId, Sprite>>& images) {
    for (const auto& [id, sprite] : world) {
        // The insertion comes last in the condition, so an id passed over because no camera is
        // known yet is not marked as queued and can still be queued later.
        if (worldPixelsPerUnit_ > 0 && !world_.contains(id) && queuedWorld_.insert(id).second)
            QueueWorld(id, sprite);
    }
    for (const auto& [id, sprite] : images)
        QueueImage(id, sprite);
}

void SpriteAtlas::QueueImage(const SpriteId& id, const Sprite& sprite) {
    // The id stays marked after its job is done. Should that result be discarded because the
    // density changed, Fetch makes the image when it is next drawn.
    if (images_.contains(id) || !queuedImages_.insert(id).second)
        return;
    const float pixelsPerUnit = sprite.pixelsPerUnit * density_;
    // Width and height start at zero and are filled in by RasterSize; a sprite that comes out with
    // no area is never queued.
    ArtLoader::Job job{id, sprite, 0, 0, pixelsPerUnit, true, false};
    RasterSize(sprite, pixelsPerUnit, job.width, job.height);
    if (job.width > 0 && job.height > 0)
        loader_->Queue(std::move(job));
}

void SpriteAtlas::QueueWorld(const SpriteId& id, const Sprite& sprite) {
    ArtLoader::Job job{id, sprite, 0, 0, worldPixelsPerUnit_};
    RasterSize(sprite, worldPixelsPerUnit_, job.width, job.height);
    if (job.width > 0 && job.height > 0)
        loader_->Queue(std::move(job));
}

// Finished art is installed before the old sizes are swept out. This may replace or free pieces,
// so pointers to pieces must not be kept from one frame to the next.
void SpriteAtlas::BeginFrame() {
    ++frame_;
    for (ArtLoader::Done& done : loader_->TakeFinished())
        Install(done);
    // The counter has already moved on, so frame_ - 1 is the frame just drawn. A size not asked
    // for in it has broken its run and starts over; queued ones stay so they are not queued twice.
    std::erase_if(asked_, [&](const auto& item) {
        return !item.second.queued && item.second.lastFrame < frame_ - 1;
    });
    for (auto it = sized_.begin(); it != sized_.end();) {
        // An image last drawn in frame 100 is kept through frame 700 and freed in frame 701.
        if (it->second.lastDrawn >= frame_ - kForgetAfter) {
            ++it;
            continue;
        }
        Free(it->second.entry);
        // Forgetting the request as well lets the same size be queued again if it comes back.
        asked_.erase(it->first);
        it = sized_.erase(it);
    }
}

void SpriteAtlas::PreloadImages(const Scene& scene) {
    // A std::function, because the lambda calls itself for the children.
    const std::function<void(const SceneObject&)> visit = [&](const SceneObject& object) {
        for (const Image* image : object.GetComponents<Image>()) {
            const Sprite* sprite =
                image->sprite.empty() ? nullptr : SpriteCatalog::Find(scene, image->sprite);
            if (sprite)
                QueueImage(image->sprite, *sprite);
        }
        for (int i = 0; i < object.childCount(); ++i)
            visit(object.GetChild(i));
    };
    for (const auto& root : scene.roots())
        visit(*root);
}

void SpriteAtlas::Install(ArtLoader::Done& done) {
    auto& [job, raster] = done;
    if (job.stretch) {
        Sized& sized = sized_[SizedKey(job.id, job.width, job.height)];
        // Counts as drawn now; left at zero, a new entry could be swept out by the same BeginFrame
        // that installed it.
        sized.lastDrawn = frame_;
        Replace(sized.entry, job, raster);
        return;
    }
    // Made for a density or a camera since changed: the next frame that draws it remakes it.
    if (job.pixelsPerUnit !=
        (job.image ? job.sprite.pixelsPerUnit * density_ : worldPixelsPerUnit_))
        return;
    // Creates the entry if there is none. A new one has a pixelsPerUnit of 0, so it does not pass
    // for art already drawn at the job's scale.
    Entry& entry = (job.image ? images_ : world_)[job.id];
    if (entry.pixelsPerUnit == job.pixelsPerUnit && entry.sprite.size == job.sprite.size)
        return; // drawn before the loader got to it
    Replace(entry, job, raster);
}

void SpriteAtlas::Replace(Entry& entry, const ArtLoader::Job& job, SpriteRaster& raster) {
    Free(entry);
    entry.sprite = job.sprite;
    entry.pixelsPerUnit = job.pixelsPerUnit;
    entry.width = job.width;
    entry.height = job.height;
    Install(job.id, entry, raster);
}

void SpriteAtlas::FinishLoading() {
    loader_->WaitUntilIdle();
    for (ArtLoader::Done& done : loader_->TakeFinished())
        Install(done);
}

// Returns the image at its own size until one of the exact drawn size is ready. A size first asked
// for in frame 10 is noted, queued when asked for again in frame 11, and returned once a later
// BeginFrame has installed it.
const SpriteAtlas::Entry& SpriteAtlas::Get(const SpriteId& id, const Sprite& sprite,
                                           Vec2 drawnPixels) {
    const Entry& own = Fetch(images_, id, sprite, sprite.pixelsPerUnit * density_);
    const double w = std::round(static_cast<double>(drawnPixels.x));
    const double h = std::round(static_cast<double>(drawnPixels.y));
    // The range test is negated as a whole so that NaN also ends here. Placeholders, sizes out of
    // range and sizes the own image already has need no second raster.
    if (own.placeholder || !(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide) ||
        (static_cast<int>(w) == own.width && static_cast<int>(h) == own.height))
        return own;
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    const std::string key = SizedKey(id, width, height);
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.lastDrawn = frame_;
        return it->second.entry;
    }
    Asked& asked = asked_[key];
    // Several draws at one size within a frame count once, since lastFrame then equals frame_ and
    // not the frame before.
    if (asked.lastFrame == frame_ - 1 && !asked.queued) {
        asked.queued = true;
        loader_->Queue({id, sprite, width, height, 0, true, true});
    }
    asked.lastFrame = frame_;
    return own;
}

// For example, icon at 64 by 32 pixels becomes icon@64x32.
std::string SpriteAtlas::SizedKey(const SpriteId& id, int width, int height) {
    return id + "@" + std::to_string(width) + "x" + std::to_string(height);
}

// An entry is reused only if the scale and the sprite's size and pixelsPerUnit all match. One left
// without pieces matches too, so a failed upload is not repeated on every draw, only after one of
// these changes.
const SpriteAtlas::Entry& SpriteAtlas::Fetch(Entries& entries, const SpriteId& id,
                                             const Sprite& sprite, float pixelsPerUnit) {
    auto it = entries.find(id);
    if (it != entries.end() && it->second.pixelsPerUnit == pixelsPerUnit &&
        it->second.sprite.size == sprite.size &&
        it->second.sprite.pixelsPerUnit == sprite.pixelsPerUnit)
        return it->second;
    if (it == entries.end())
        it = entries.emplace(id, Entry{}).first;
    it->second.sprite = sprite;
    Build(id, it->second, pixelsPerUnit, &entries == &world_);
    return it->second;
}

const SpriteAtlas::Entry* SpriteAtlas::Find(const SpriteId& id) const {
    auto it = world_.find(id);
    return it == world_.end() ? nullptr : &it->second;
}

const SpriteAtlas::Entry* SpriteAtlas::FindImage(const SpriteId& id, int width, int height) const {
    auto it = sized_.find(SizedKey(id, width, height));
    return it == sized_.end() ? nullptr : &it->second.entry;
}

const SpriteAtlas::Entry* SpriteAtlas::FindImage(const SpriteId& id) const {
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

void SpriteAtlas::Preload(const SpriteCatalog& catalog) {
    // With an error code, a missing folder is reported here instead of thrown.
    std::error_code ec;
    std::filesystem::directory_iterator files(artDir_, ec);
    if (ec)
        return; // no art folder: every sprite will say so once, when first drawn
    for (const auto& file : files) {
        if (file.path().extension() != ".svg")
            continue;
        const SpriteId id = file.path().stem().string();
        const Sprite* sprite = catalog.Find(id);
        if (!sprite)
            continue;
        // Rasterising before the camera is known would only be thrown away on the first frame.
        if (worldPixelsPerUnit_ > 0) {
            if (!world_.contains(id) && queuedWorld_.insert(id).second)
                QueueWorld(id, *sprite);
        } else
            waiting_.emplace_back(id, *sprite);
    }
}

void SpriteAtlas::Build(const SpriteId& id, Entry& entry, float pixelsPerUnit, bool world) {
    Free(entry);
    // Cleared here because a sprite of no size returns below without reaching Install, and would
    // otherwise keep the value of its former raster.
    entry.opaque = false;
    entry.pixelsPerUnit = pixelsPerUnit;
    RasterSize(entry.sprite, pixelsPerUnit, entry.width, entry.height);
    if (entry.width <= 0 || entry.height <= 0)
        return;
    const ArtLoader::Job job{id,     entry.sprite, entry.width, entry.height, pixelsPerUnit,
                             !world, false};
    SpriteRaster raster = loader_->Take(job);
    Install(id, entry, raster);
}

void SpriteAtlas::Install(const SpriteId& id, Entry& entry, SpriteRaster& raster) {
    entry.placeholder = raster.placeholder;
    entry.uniform = raster.uniform;
    // The set is shared with the texture failure below, so an id gets one warning in all,
    // whichever comes first.
    if (raster.placeholder && reported_.insert(id).second)
        LogLine(LogLevel::Warning)
            << "sprite '" << id << "': no art from " << (artDir_ / (id + ".svg")).string() << " ("
            << raster.error << "); drawing a placeholder";
    // One opaque tile does not suffice; it must cover the whole raster, or trimmed transparent
    // borders would be drawn as solid.
    entry.opaque = raster.parts.size() == 1 && raster.parts.front().tile.opaque &&
                   raster.parts.front().tile.width == raster.width &&
                   raster.parts.front().tile.height == raster.height;
    for (SpriteRaster::Part& part : raster.parts) {
        const ImageTile& tile = part.tile;
        // Each piece gets a new serial, so remade art can be told from the pixels it replaces.
        Piece piece{tile, {}, nullptr, !raster.placeholder, NewPictureSerial()};
        if (keepPixels_) {
            piece.pixels = std::move(part.pixels);
        } else {
            piece.texture = Upload(part.pixels.data(), tile.width * 4, tile.width, tile.height,
                                   !raster.placeholder);
            if (!piece.texture) {
                if (reported_.insert(id).second)
                    LogLine(LogLevel::Warning)
                        << "sprite '" << id << "': cannot make a " << tile.width << " x "
                        << tile.height << " texture (" << SDL_GetError() << ")";
                // Drops the pieces already made too, so the sprite is never drawn in part.
                Free(entry);
                return;
            }
        }
        entry.pieces.push_back(std::move(piece));
    }
}

SDL_Texture* SpriteAtlas::Upload(const std::uint32_t* pixels, int pitch, int width, int height,
                                 bool smooth) {
    SDL_Texture* texture = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Nearest scaling keeps the edges of the placeholder's checker sharp when it is stretched.
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

SDL_Texture* SpriteAtlas::White() {
    static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    // Made on first use, and tried again on the next call if SDL fails. The pitch is 4 bytes, one
    // pixel.
    if (!white_)
        white_ = Upload(&kWhite, 4, 1, 1, false);
    return white_;
}

} // namespace engine
