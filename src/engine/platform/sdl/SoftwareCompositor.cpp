#include "engine/platform/sdl/SoftwareCompositor.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded, for x up to 255 * 255 + 127.
constexpr std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

#if defined(__SSE2__)
// Four pixels over four: each 16-bit lane holds a channel, alpha's own lane standing in for
// 255 so that the result's alpha is a + dst alpha * (1 - a).
__m128i Over4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(128);
    auto half = [&](__m128i s, __m128i d) {
        // Broadcast each pixel's alpha (lane 3 of its four) over its lanes.
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i colour =
            _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi16(alphaLane, full), s), alphaLane);
        __m128i t =
            _mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
        t = _mm_add_epi16(t, round);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    return _mm_packus_epi16(lo, hi);
}
#endif

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define SKYHOP_HAVE_AVX2_PATH 1
// Over4's sums on 16-bit channels, in both 128-bit halves at once. Inlined into its one caller,
// so no AVX value crosses a call.
__attribute__((target("avx2"), always_inline)) inline __m256i Avx2Half(__m256i s, __m256i d) {
    const __m256i alphaLane =
        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i colourLanes =
        _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i full = _mm256_set1_epi16(255);
    __m256i a = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i colour = _mm256_or_si256(_mm256_and_si256(s, colourLanes), alphaLane);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(colour, a),
                                 _mm256_mullo_epi16(d, _mm256_sub_epi16(full, a)));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight pixels at a time where the processor has AVX2 (most x86-64 since 2013): the same sums
// as Over4. Returns how many pixels it did.
__attribute__((target("avx2"))) int BlendAvx2(std::uint32_t* dst, const std::uint32_t* src,
                                              int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1)
            continue;
        __m256i* at = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i lo = Avx2Half(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = Avx2Half(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count) {
    int i = 0;
#if defined(SKYHOP_HAVE_AVX2_PATH)
    if (HasAvx2())
        i = BlendAvx2(dst, src, count);
#endif
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) { // all of a row, or what the AVX2 path left
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
        if (clear == 0xFFFF)
            continue;
        __m128i* d = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF)
            _mm_storeu_si128(d, s);
        else
            _mm_storeu_si128(d, Over4(s, _mm_loadu_si128(d)));
    }
#endif
    for (; i < count; ++i)
        dst[i] = SoftwareCompositor::Over(src[i], dst[i]);
}

// The part of a w x h rect at (x, y) inside the target, as offsets into the rect.
struct Clip {
    int left, top, width, height;
};

bool ClipTo(const SoftwareCompositor::Pixels& target, int x, int y, int w, int h, Clip& clip) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(target.width, x + w), y1 = std::min(target.height, y + h);
    if (x1 <= x0 || y1 <= y0)
        return false;
    clip = {x0 - x, y0 - y, x1 - x0, y1 - y0};
    return true;
}

} // namespace

std::uint32_t SoftwareCompositor::Over(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t a = source >> 24;
    if (a == 0)
        return target;
    if (a == 255)
        return source;
    const std::uint32_t keep = 255 - a;
    auto channel = [&](int shift) {
        const std::uint32_t s = shift == 24 ? 255 : (source >> shift) & 0xFF;
        return Div255(s * a + ((target >> shift) & 0xFF) * keep) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

void SoftwareCompositor::Blend(const Pixels& target, const Source& source, int x, int y,
                               bool opaque) {
    Clip c;
    if (!ClipTo(target, x, y, source.width, source.height, c))
        return;
    for (int row = 0; row < c.height; ++row) {
        const std::uint32_t* src =
            source.data + static_cast<std::ptrdiff_t>(c.top + row) * source.pitch + c.left;
        std::uint32_t* dst =
            target.data + static_cast<std::ptrdiff_t>(y + c.top + row) * target.pitch + x + c.left;
        if (opaque)
            std::memcpy(dst, src, static_cast<std::size_t>(c.width) * sizeof *src);
        else
            BlendRow(dst, src, c.width);
    }
}

void SoftwareCompositor::Fill(const Pixels& target, std::uint32_t colour, int x, int y, int width,
                              int height) {
    Clip c;
    if ((colour >> 24) == 0 || !ClipTo(target, x, y, width, height, c))
        return;
    // One row of the colour, blended over each row in turn.
    constexpr int kChunk = 256;
    std::uint32_t row[kChunk];
    std::fill_n(row, kChunk, colour);
    for (int r = 0; r < c.height; ++r) {
        std::uint32_t* dst =
            target.data + static_cast<std::ptrdiff_t>(y + c.top + r) * target.pitch + x + c.left;
        for (int done = 0; done < c.width; done += kChunk)
            BlendRow(dst + done, row, std::min(kChunk, c.width - done));
    }
}

} // namespace engine
