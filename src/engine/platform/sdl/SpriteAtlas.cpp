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

PixelImage Checker(int width, int height, float density) {
    PixelImage image(width, height);
    const int cell = std::max(2, static_cast<int>(std::lround(8 * density)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = ((x / cell + y / cell) % 2 == 0) ? kMagenta : kBlack;
    return image;
}

// Pixel size of a sprite at a density, scaled down uniformly to the largest texture side.
void RasterSize(const Sprite& sprite, float density, int& width, int& height) {
    const double w = static_cast<double>(sprite.size.x) * sprite.pixelsPerUnit * density;
    const double h = static_cast<double>(sprite.size.y) * sprite.pixelsPerUnit * density;
    const double fit = std::min(1.0, SpriteAtlas::kMaxSide / std::max({w, h, 1.0}));
    width = static_cast<int>(std::ceil(w * fit - 1e-6));
    height = static_cast<int>(std::ceil(h * fit - 1e-6));
}

} // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer& renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {}

SpriteAtlas::~SpriteAtlas() {
    for (auto& [id, entry] : entries_)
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
    for (auto& [id, entry] : entries_)
        Build(id, entry);
}

const SpriteAtlas::Entry& SpriteAtlas::Get(const SpriteId& id, const Sprite& sprite) {
    auto it = entries_.find(id);
    if (it != entries_.end() && it->second.density == density_ &&
        it->second.sprite.size == sprite.size &&
        it->second.sprite.pixelsPerUnit == sprite.pixelsPerUnit)
        return it->second;
    if (it == entries_.end())
        it = entries_.emplace(id, Entry{}).first;
    it->second.sprite = sprite;
    Build(id, it->second);
    return it->second;
}

const SpriteAtlas::Entry* SpriteAtlas::Find(const SpriteId& id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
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
        if (const Sprite* sprite = catalog.Find(id))
            Get(id, *sprite);
    }
}

void SpriteAtlas::Build(const SpriteId& id, Entry& entry) {
    if (entry.texture)
        SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    entry.density = density_;
    RasterSize(entry.sprite, density_, entry.width, entry.height);
    if (entry.width <= 0 || entry.height <= 0)
        return;
    const PixelImage image = Rasterize(id, entry.width, entry.height, entry.placeholder);
    entry.texture = Upload(image, !entry.placeholder);
    if (!entry.texture && reported_.insert(id).second)
        std::cerr << "skyhop: sprite '" << id << "': cannot make a " << entry.width << " x "
                  << entry.height << " texture (" << SDL_GetError() << ")\n";
}

PixelImage SpriteAtlas::Rasterize(const SpriteId& id, int width, int height, bool& placeholder) {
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
    return Checker(width, height, density_);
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
