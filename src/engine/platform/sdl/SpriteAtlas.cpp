#include "engine/platform/sdl/SpriteAtlas.h"

#include "engine/platform/sdl/SvgRasterizer.h"
#include "engine/render/SpriteCatalog.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <system_error>

namespace engine {

namespace {

constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Cells of 0.08 units: eight pixels at the default 100 pixels a unit.
PixelImage Checker(int width, int height, float pixelsPerUnit) {
    PixelImage image(width, height);
    const int cell = std::max(2, static_cast<int>(std::lround(0.08f * pixelsPerUnit)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = ((x / cell + y / cell) % 2 == 0) ? kMagenta : kBlack;
    return image;
}

// Pixel size of a sprite at pixelsPerUnit, scaled down uniformly to the largest texture side.
void RasterSize(const Sprite& sprite, float pixelsPerUnit, int& width, int& height) {
    const double w = static_cast<double>(sprite.size.x) * pixelsPerUnit;
    const double h = static_cast<double>(sprite.size.y) * pixelsPerUnit;
    const double fit = std::min(1.0, SpriteAtlas::kMaxSide / std::max({w, h, 1.0}));
    width = static_cast<int>(std::ceil(w * fit - 1e-6));
    height = static_cast<int>(std::ceil(h * fit - 1e-6));
}

bool Opaque(const PixelImage& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](std::uint32_t pixel) { return (pixel >> 24) == 0xFFu; });
}

} // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer& renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {}

SpriteAtlas::~SpriteAtlas() {
    for (Entries* entries : {&world_, &images_})
        for (auto& [id, entry] : *entries)
            if (entry.texture)
                SDL_DestroyTexture(entry.texture);
    if (white_)
        SDL_DestroyTexture(white_);
}

float SpriteAtlas::RoundDensity(float density) {
    if (!(density > 0) || !std::isfinite(density))
        return 1;
    return std::max(0.25f, std::ceil(density * 4 - 1e-4f) / 4);
}

void SpriteAtlas::SetDensity(float density) {
    const float rounded = RoundDensity(density);
    if (rounded == density_)
        return;
    density_ = rounded;
    for (auto& [id, entry] : images_)
        Build(id, entry, entry.sprite.pixelsPerUnit * density_);
}

float SpriteAtlas::RoundPixelsPerUnit(float pixelsPerUnit) {
    constexpr float kStep = 4;
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return kStep;
    // Clamped first: a camera zoomed in to nothing makes the figure unbounded, and kMaxSide
    // caps the texture anyway.
    const float clamped = std::min(pixelsPerUnit, static_cast<float>(kMaxSide));
    return std::max(kStep, std::ceil(clamped / kStep - 1e-4f) * kStep);
}

void SpriteAtlas::SetWorldPixelsPerUnit(float pixelsPerUnit) {
    const float rounded = RoundPixelsPerUnit(pixelsPerUnit);
    if (rounded != worldPixelsPerUnit_) {
        worldPixelsPerUnit_ = rounded;
        for (auto& [id, entry] : world_)
            Build(id, entry, worldPixelsPerUnit_);
    }
    for (const auto& [id, sprite] : waiting_)
        GetWorld(id, sprite);
    waiting_.clear();
}

const SpriteAtlas::Entry& SpriteAtlas::GetWorld(const SpriteId& id, const Sprite& sprite) {
    return Fetch(world_, id, sprite, worldPixelsPerUnit_);
}

const SpriteAtlas::Entry& SpriteAtlas::Get(const SpriteId& id, const Sprite& sprite) {
    return Fetch(images_, id, sprite, sprite.pixelsPerUnit * density_);
}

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
    Build(id, it->second, pixelsPerUnit);
    return it->second;
}

const SpriteAtlas::Entry* SpriteAtlas::Find(const SpriteId& id) const {
    auto it = world_.find(id);
    return it == world_.end() ? nullptr : &it->second;
}

const SpriteAtlas::Entry* SpriteAtlas::FindImage(const SpriteId& id) const {
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

void SpriteAtlas::Preload(const SpriteCatalog& catalog) {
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
        if (worldPixelsPerUnit_ > 0)
            GetWorld(id, *sprite);
        else
            waiting_.emplace_back(id, *sprite);
    }
}

void SpriteAtlas::Build(const SpriteId& id, Entry& entry, float pixelsPerUnit) {
    if (entry.texture)
        SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    entry.opaque = false;
    entry.pixelsPerUnit = pixelsPerUnit;
    RasterSize(entry.sprite, pixelsPerUnit, entry.width, entry.height);
    if (entry.width <= 0 || entry.height <= 0)
        return;
    const PixelImage image =
        Rasterize(id, entry.width, entry.height, pixelsPerUnit, entry.placeholder);
    entry.opaque = Opaque(image);
    entry.texture = Upload(image, !entry.placeholder);
    if (!entry.texture && reported_.insert(id).second)
        std::cerr << "skyhop: sprite '" << id << "': cannot make a " << entry.width << " x "
                  << entry.height << " texture (" << SDL_GetError() << ")\n";
}

PixelImage SpriteAtlas::Rasterize(const SpriteId& id, int width, int height, float pixelsPerUnit,
                                  bool& placeholder) {
    const std::filesystem::path file = artDir_ / (id + ".svg");
    std::string error;
    if (auto image = SvgRasterizer::Rasterize(file, width, height, error)) {
        placeholder = false;
        return std::move(*image);
    }
    if (reported_.insert(id).second)
        std::cerr << "skyhop: sprite '" << id << "': no art from " << file.string() << " (" << error
                  << "); drawing a placeholder\n";
    placeholder = true;
    return Checker(width, height, pixelsPerUnit);
}

SDL_Texture* SpriteAtlas::Upload(const PixelImage& image, bool smooth) {
    SDL_Texture* texture = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.pitch());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

SDL_Texture* SpriteAtlas::White() {
    if (!white_)
        white_ = Upload(PixelImage(1, 1, 0xFFFFFFFFu), false);
    return white_;
}

} // namespace engine
