/*
 * Keeps rendered strings as SDL textures in a list ordered by last use, with a hash index of
 * iterators into that list. Get clamps its arguments and looks them up; a hit moves to the front,
 * a miss is rendered there and then entries are evicted from the back. Index keys view text held
 * by the list's entries, so an entry joins the list before the index and leaves the index before
 * the list. Fonts are opened on demand, one per pixel size.
 */
#include "engine/platform/sdl/TextCache.h"

#include "engine/core/Log.h"
#include "engine/platform/sdl/FrameDamage.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {

// Few sizes are in use at once (a label growing in a count-up adds a handful); past this
// many open faces something is animating sizes, and starting over is cheaper than keeping all.
constexpr std::size_t kMaxFonts = 32;
constexpr int kMaxPixelSize = 2048;
constexpr int kMaxWrapWidth = 16384;

int WrappedAlign(TextCache::Align align) {
    switch (align) {
    case TextCache::Align::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextCache::Align::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextCache::Align::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

} // namespace

// A capacity of 0 becomes 1: Get returns a reference to the entry it has just added, which Evict
// must therefore leave in place.
TextCache::TextCache(SDL_Renderer& renderer, std::filesystem::path fontFile, std::size_t capacity)
    : renderer_(renderer), fontFile_(std::move(fontFile)),
      capacity_(std::max<std::size_t>(1, capacity)) {
    if (TTF_Init() != 0) {
        LogLine(LogLevel::Warning) << "no text: SDL_ttf did not start (" << TTF_GetError() << ")";
        fontFailed_ = true;
        return;
    }
    ttfStarted_ = true;
    // Opening one size tests the font file up front; the face stays in fonts_ for later use.
    if (!Font(16)) {
        LogLine(LogLevel::Warning) << "no text: cannot open the font '" << fontFile_.string()
                                   << "' (" << TTF_GetError() << ")";
        fontFailed_ = true;
    }
}

// Must run while the renderer still exists, because SDL destroys a renderer's textures along with
// it. Fonts are closed before SDL_ttf shuts down.
TextCache::~TextCache() {
    for (Entry& e : lru_)
        if (e.texture.texture)
            SDL_DestroyTexture(e.texture.texture);
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (ttfStarted_)
        TTF_Quit();
}

const TextCache::Texture& TextCache::Get(const std::string& text, int pixelSize, Align align,
                                         int wrapWidth) {
    if (text.empty() || fontFailed_)
        return none_;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::clamp(wrapWidth, 0, kMaxWrapWidth);
    if (auto it = index_.find(Key{text, pixelSize, align, wrapWidth}); it != index_.end()) {
        // Splicing relinks the node without moving the entry, so the iterator and the text view in
        // the index stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->usedFrame = frame_;
        return it->second->texture;
    }
    // A failed rendering is stored as well, with a null texture, so the same string is not tried
    // again while its entry lasts.
    lru_.push_front(Entry{text, pixelSize, align, wrapWidth,
                          Render(text, pixelSize, align, wrapWidth), frame_});
    index_.emplace(Key{lru_.front().text, pixelSize, align, wrapWidth}, lru_.begin());
    Evict();
    return lru_.front().texture;
}

bool TextCache::Contains(std::string_view text, int pixelSize, Align align, int wrapWidth) const {
    // Clamps as Get does: a request for size 5000 is stored under 2048 and has to be found there.
    // The order of use is left alone.
    return index_.contains(Key{text, std::clamp(pixelSize, 1, kMaxPixelSize), align,
                               std::clamp(wrapWidth, 0, kMaxWrapWidth)});
}

void TextCache::Evict() {
    while (lru_.size() > capacity_) {
        // With a capacity of 256 and 300 strings in one frame, all 300 stay; a miss in a later
        // frame then drops the oldest until 256 are left or one used in that frame is reached.
        Entry& last = lru_.back();
        // The least recently used was used this frame, and so was every other.
        if (frame_ > 0 && last.usedFrame == frame_)
            return;
        index_.erase(Key{last.text, last.pixelSize, last.align, last.wrapWidth});
        if (last.texture.texture)
            SDL_DestroyTexture(last.texture.texture);
        lru_.pop_back();
    }
}

TextCache::Texture TextCache::Render(const std::string& text, int pixelSize, Align align,
                                     int wrapWidth) {
    TTF_Font* font = Font(pixelSize);
    if (!font)
        return {};
    // Alignment is a setting of the font, which all strings of this size share, so it is set
    // before each rendering.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    // A wrap length of 0 breaks lines only at '\n'.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (!surface)
        return {};
    Texture out;
    out.serial = NewPictureSerial();
    out.texture = SDL_CreateTextureFromSurface(&renderer_, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end())
        return it->second;
    // Closing every face leaves the cached textures intact, but ends any pointer returned earlier;
    // Render uses its font at once and keeps none.
    if (fonts_.size() >= kMaxFonts) {
        for (auto& [size, font] : fonts_)
            TTF_CloseFont(font);
        fonts_.clear();
    }
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (font)
        fonts_.emplace(pixelSize, font);
    return font;
}

} // namespace engine
