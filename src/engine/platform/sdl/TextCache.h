#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

// Textures of rendered strings with SDL2_ttf, kept while they are used: a string is rendered
// once for its (text, pixel size, horizontal alignment) and drawn from the cache until it
// changes; the least recently used go beyond the capacity. Strings render in white and take
// their colour and alpha from the texture's colour and alpha modulation when drawn, so a label
// that fades or flashes is not rendered again each frame. Lines split at '\n', and between
// words wherever a line would be wider than the wrap width (0: never).
class TextCache {
public:
    enum class Align { Left, Center, Right };

    struct Texture {
        SDL_Texture* texture = nullptr; // null when nothing could be rendered
        int width = 0;
        int height = 0;
        std::uint64_t serial = 0; // NewPictureSerial(): which rendering this is
    };

    static constexpr std::size_t kDefaultCapacity = 256;

    // Without a usable font file it says so once on the log and renders nothing.
    TextCache(SDL_Renderer& renderer, std::filesystem::path fontFile,
              std::size_t capacity = kDefaultCapacity);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // The texture of the string, rendered on a miss. Empty strings have none.
    const Texture& Get(const std::string& text, int pixelSize, Align align, int wrapWidth = 0);
    // Once a frame, before its strings are asked for: a frame's draws are recorded before
    // they are drawn, so the textures it got stay until the next BeginFrame, past the
    // capacity if a frame shows more strings than that.
    void BeginFrame() { ++frame_; }
    bool Contains(std::string_view text, int pixelSize, Align align, int wrapWidth = 0) const;
    std::size_t size() const { return lru_.size(); }
    bool hasFont() const { return !fontFailed_; }

private:
    struct Key {
        std::string_view text; // views the entry's own string, which never moves
        int pixelSize;
        Align align;
        int wrapWidth;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string_view>()(k.text) ^
                   (static_cast<std::size_t>(k.pixelSize) * 31 + static_cast<std::size_t>(k.align) +
                    static_cast<std::size_t>(k.wrapWidth) * 7919);
        }
    };
    struct Entry {
        std::string text;
        int pixelSize;
        Align align;
        int wrapWidth;
        Texture texture;
        long usedFrame = 0;
    };
    using Lru = std::list<Entry>;

    Texture Render(const std::string& text, int pixelSize, Align align, int wrapWidth);
    _TTF_Font* Font(int pixelSize);
    void Evict();

    SDL_Renderer& renderer_;
    std::filesystem::path fontFile_;
    std::size_t capacity_;
    Lru lru_; // most recently used first
    std::unordered_map<Key, Lru::iterator, KeyHash> index_;
    std::unordered_map<int, _TTF_Font*> fonts_;
    bool fontFailed_ = false;
    bool ttfStarted_ = false;
    long frame_ = 0; // 0 until the first BeginFrame: nothing is kept past the capacity
    Texture none_;
};

} // namespace engine
