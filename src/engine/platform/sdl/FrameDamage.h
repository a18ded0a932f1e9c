#pragma once

#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace engine {

// A new number for every picture made (a piece of art, a rendered string): what a frame drew is
// known by these, not by addresses, which a picture made later may reuse.
std::uint64_t NewPictureSerial();

// One thing a frame draws, in screen pixels, as the renderer recorded it: two frames whose
// lists are the same draw the same pixels, and where the lists differ only the pixels the
// differing draws cover can change.
struct DrawOp {
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    enum class Kind : std::uint8_t {
        Clear, // the whole frame in `colour` (opaque)
        Blend, // pixels blended (or copied, when opaque) at the corner of `bounds`
        Fill,  // `colour` (straight ARGB) blended over `bounds`
        Copy,  // a texture drawn through SDL over `dst`, tinted, turned, flipped
    };
    Kind kind = Kind::Clear;
    bool opaque = false; // Blend: copied outright; Copy: without blending
    std::uint8_t flip = 0;
    std::uint64_t picture = 0;   // the serial of what is drawn
    std::uint32_t colour = 0;    // Clear, Fill: the colour; Copy: the tint as 0xAARRGGBB
    float dst[4] = {0, 0, 0, 0}; // Copy: x, y, w, h
    float rotation = 0;          // Copy: degrees, clockwise as SDL turns
    float pivot[2] = {0, 0};     // Copy
    Rect bounds;                 // every pixel it may touch (clipped to the frame or not)

    // What drawing it needs, not part of what it draws: the same picture has the same pixels.
    const std::uint32_t* pixels = nullptr; // Blend: bounds.w x bounds.h, bounds.w a row
    SDL_Texture* texture = nullptr;        // Copy
    bool hidden = false;                   // all of it covered by opaque draws after it

    bool SameAs(const DrawOp& other) const;
    std::uint64_t Hash() const;
};

// Marks the draws whose every pixel inside the width x height frame an opaque Blend drawn after
// them covers (the background under an opaque sky, the sky under the ground): composing them
// would be undone at once. Coverage is kept in cells of kCoverCell pixels, so a draw counts as
// covered only where opaque draws cover whole cells.
void MarkHidden(std::vector<DrawOp>& ops, int width, int height);
constexpr int kCoverCell = 16;

// What changed from one frame's draw list to the next: nothing, everything, or the few
// rectangles to compose again. A rectangle never cuts through a Copy (SDL's scaled and turned
// copies sample differently once clipped): it holds the whole of every copy it touches, so a
// frame composed in rectangles is the same, pixel for pixel, as the frame composed whole.
class FrameDamage {
public:
    using Rect = DrawOp::Rect;
    // More rectangles than this are merged; damage over more than kMostOfTheFrame of the
    // frame's area composes the whole frame, which costs no more.
    static constexpr std::size_t kMostRects = 6;
    static constexpr double kMostOfTheFrame = 0.6;

    // Compares the frame about to be drawn with the last one, both width x height pixels.
    void Compare(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after, int width,
                 int height);
    void SetAll(int width, int height);

    bool nothing() const { return !all_ && rects_.empty(); }
    bool all() const { return all_; }
    // The rectangles to compose when not all(), inside the frame.
    const std::vector<Rect>& rects() const { return rects_; }

private:
    void Add(const Rect& bounds);
    // Grows each rectangle over the whole of every copy it touches, then merges.
    void Close(const std::vector<DrawOp>& after);
    void Merge();

    int width_ = 0, height_ = 0;
    bool all_ = true;
    std::vector<Rect> rects_;
    std::vector<std::uint64_t> hashes_;      // of the last frame's draws being compared
    std::vector<std::uint64_t> afterHashes_; // of this frame's
};

} // namespace engine
