#pragma once

#include <cstdint>

namespace engine {

// The engine-wide generator. Its own algorithm (not <random>'s distributions, which differ
// between standard libraries) keeps a seed's sequence the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { InitState(seed); }
    void InitState(std::uint64_t seed);

    // An integer in [a, b): b is never returned; a when the range is empty.
    int Range(int a, int b);
    // A float in [a, b]: both ends can be returned.
    float Range(float a, float b);
    // A float in [0, 1].
    float value();

private:
    std::uint64_t Next();
    std::uint64_t state_ = 0;
};

} // namespace engine
