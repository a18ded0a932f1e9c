#include "engine/platform/sdl/FrameDamage.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace engine {

namespace {

using Rect = DrawOp::Rect;

// How far ahead in the last frame's list a draw is looked for: far enough for a sprite that
// came or went between two others, short enough that a frame where everything moved costs
// little to compare.
constexpr std::size_t kLookAhead = 32;

Rect Intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect Union(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Touches(const Rect& a, const Rect& b) {
    return !Intersect(a, b).empty();
}

bool Holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

long long Area(const Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

} // namespace

std::uint64_t NewPictureSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool DrawOp::SameAs(const DrawOp& o) const {
    return kind == o.kind && opaque == o.opaque && flip == o.flip && picture == o.picture &&
           colour == o.colour && std::memcmp(dst, o.dst, sizeof dst) == 0 &&
           rotation == o.rotation && std::memcmp(pivot, o.pivot, sizeof pivot) == 0 &&
           bounds == o.bounds;
}

std::uint64_t DrawOp::Hash() const {
    std::uint64_t h = Mix(static_cast<std::uint64_t>(kind), picture);
    h = Mix(h, colour);
    h = Mix(h, (static_cast<std::uint64_t>(bounds.x) << 32) ^ static_cast<std::uint32_t>(bounds.y));
    h = Mix(h, (static_cast<std::uint64_t>(bounds.w) << 32) ^ static_cast<std::uint32_t>(bounds.h));
    h = Mix(h, (Bits(dst[0]) << 32) ^ Bits(dst[1]));
    h = Mix(h, (Bits(rotation) << 32) ^ Bits(dst[2]));
    return h;
}

void MarkHidden(std::vector<DrawOp>& ops, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    const int columns = (width + kCoverCell - 1) / kCoverCell;
    const int rows = (height + kCoverCell - 1) / kCoverCell;
    std::vector<unsigned char> covered(static_cast<std::size_t>(columns) * rows, 0);
    const Rect frame{0, 0, width, height};
    // Front to back: a draw is hidden when every cell it touches is covered already.
    for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
        DrawOp& op = *it;
        op.hidden = false;
        const Rect r = Intersect(op.bounds, frame);
        if (r.empty()) {
            op.hidden = true;
            continue;
        }
        const int c0 = r.x / kCoverCell, c1 = (r.x + r.w - 1) / kCoverCell;
        const int r0 = r.y / kCoverCell, r1 = (r.y + r.h - 1) / kCoverCell;
        bool hidden = true;
        for (int row = r0; row <= r1 && hidden; ++row)
            for (int column = c0; column <= c1 && hidden; ++column)
                hidden = covered[static_cast<std::size_t>(row) * columns + column] != 0;
        op.hidden = hidden;
        if (hidden || op.kind != DrawOp::Kind::Blend || !op.opaque)
            continue;
        // The cells wholly inside it (a cell cut by the frame's edge counts up to that edge).
        const auto inner = [](int from, int to, int limit, int& first, int& last) {
            first = (from + kCoverCell - 1) / kCoverCell;
            last = (to >= limit ? (limit - 1) / kCoverCell + 1 : to / kCoverCell) - 1;
        };
        int ic0 = 0, ic1 = 0, ir0 = 0, ir1 = 0;
        inner(r.x, r.x + r.w, width, ic0, ic1);
        inner(r.y, r.y + r.h, height, ir0, ir1);
        for (int row = ir0; row <= ir1; ++row)
            for (int column = ic0; column <= ic1; ++column)
                covered[static_cast<std::size_t>(row) * columns + column] = 1;
    }
}

void FrameDamage::SetAll(int width, int height) {
    width_ = width;
    height_ = height;
    all_ = true;
    rects_.clear();
}

void FrameDamage::Add(const Rect& bounds) {
    const Rect r = Intersect(bounds, {0, 0, width_, height_});
    if (r.empty())
        return;
    // Many small draws side by side (the pieces of a layer) come one after another: growing
    // the last rectangle keeps the list short.
    if (!rects_.empty()) {
        Rect& last = rects_.back();
        const Rect both = Union(last, r);
        if (Area(both) <= Area(last) + Area(r))
            last = both;
        else
            rects_.push_back(r);
    } else {
        rects_.push_back(r);
    }
}

void FrameDamage::Compare(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after,
                          int width, int height) {
    width_ = width;
    height_ = height;
    all_ = false;
    rects_.clear();
    if (before.empty() || after.empty() || before.front().kind != DrawOp::Kind::Clear ||
        !before.front().SameAs(after.front())) {
        SetAll(width, height);
        return;
    }
    // The same draws at the start and at the end of both lists change nothing.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].SameAs(after[head]))
        ++head;
    std::size_t tailBefore = before.size(), tailAfter = after.size();
    while (tailBefore > head && tailAfter > head &&
           before[tailBefore - 1].SameAs(after[tailAfter - 1])) {
        --tailBefore;
        --tailAfter;
    }
    if (head == tailBefore && head == tailAfter)
        return; // the same frame
    // In between, the draws that keep their order change nothing either: at a draw that
    // differs, the nearer of the two ways to go on (the last frame's draws up to this one's
    // gone, or this one's up to the last frame's new) is taken. Every other draw, gone or new,
    // damages what it covers; a pixel no damaged draw covers is made by the same draws in the
    // same order.
    hashes_.resize(tailBefore - head);
    for (std::size_t i = head; i < tailBefore; ++i)
        hashes_[i - head] = before[i].Hash();
    afterHashes_.resize(tailAfter - head);
    for (std::size_t j = head; j < tailAfter; ++j)
        afterHashes_[j - head] = after[j].Hash();
    const auto distance = [&](const std::vector<DrawOp>& ops, const std::vector<std::uint64_t>& h,
                              std::size_t from, std::size_t end, const DrawOp& op,
                              std::uint64_t hash) {
        const std::size_t last = std::min(end, from + kLookAhead);
        for (std::size_t k = from + 1; k < last; ++k)
            if (h[k - head] == hash && ops[k].SameAs(op))
                return k - from;
        return std::size_t{0};
    };
    std::size_t i = head, j = head;
    while (i < tailBefore && j < tailAfter) {
        if (hashes_[i - head] == afterHashes_[j - head] && before[i].SameAs(after[j])) {
            ++i;
            ++j;
            continue;
        }
        const std::size_t gone =
            distance(before, hashes_, i, tailBefore, after[j], afterHashes_[j - head]);
        const std::size_t added =
            distance(after, afterHashes_, j, tailAfter, before[i], hashes_[i - head]);
        // Of two ways as near, the one that damages less.
        const auto cost = [](const std::vector<DrawOp>& ops, std::size_t from, std::size_t n) {
            long long area = 0;
            for (std::size_t k = from; k < from + n; ++k)
                area += Area(ops[k].bounds);
            return area;
        };
        if (gone == 0 && added == 0) {
            Add(before[i++].bounds);
            Add(after[j++].bounds);
        } else if (added == 0 ||
                   (gone != 0 && (gone < added || (gone == added && cost(before, i, gone) <=
                                                                        cost(after, j, added))))) {
            for (const std::size_t end = i + gone; i < end; ++i)
                Add(before[i].bounds);
        } else {
            for (const std::size_t end = j + added; j < end; ++j)
                Add(after[j].bounds);
        }
    }
    for (; i < tailBefore; ++i)
        Add(before[i].bounds);
    for (; j < tailAfter; ++j)
        Add(after[j].bounds);
    if (rects_.empty())
        return; // only draws outside the frame changed
    Close(after);
    long long area = 0;
    for (const Rect& r : rects_)
        area += Area(r);
    if (static_cast<double>(area) >
        kMostOfTheFrame * static_cast<double>(width) * static_cast<double>(height))
        SetAll(width, height);
}

void FrameDamage::Close(const std::vector<DrawOp>& after) {
    const Rect frame{0, 0, width_, height_};
    for (bool grew = true; grew;) {
        grew = false;
        Merge();
        for (Rect& r : rects_) {
            for (const DrawOp& op : after) {
                if (op.kind != DrawOp::Kind::Copy)
                    continue;
                const Rect shown = Intersect(op.bounds, frame);
                if (Touches(r, shown) && !Holds(r, shown)) {
                    r = Union(r, shown);
                    grew = true;
                }
            }
        }
    }
}

void FrameDamage::Merge() {
    // Rectangles that overlap, or whose union costs little more than the two, become one; past
    // kMostRects the pair whose union wastes least.
    for (bool merged = true; merged && rects_.size() > 1;) {
        merged = false;
        std::size_t bestA = 0, bestB = 0;
        long long bestWaste = -1;
        for (std::size_t a = 0; a < rects_.size(); ++a) {
            for (std::size_t b = a + 1; b < rects_.size(); ++b) {
                const long long waste = Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) -
                                        Area(rects_[b]) + Area(Intersect(rects_[a], rects_[b]));
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const bool overlap = Touches(rects_[bestA], rects_[bestB]);
        if (overlap || bestWaste <= 0 || rects_.size() > kMostRects) {
            rects_[bestA] = Union(rects_[bestA], rects_[bestB]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
            merged = true;
        }
    }
}

} // namespace engine
