#include "engine/core/Random.h"

namespace engine {

void Random::InitState(std::uint64_t seed) {
    state_ = seed;
}

// splitmix64: small, fast, and good enough for gameplay dice.
std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Range(int a, int b) {
    if (b <= a)
        return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    constexpr float kMax = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(Next() >> 40) / kMax;
}

float Random::Range(float a, float b) {
    const float t = value();
    if (t >= 1.0f)
        return b;
    return a + (b - a) * t;
}

} // namespace engine
