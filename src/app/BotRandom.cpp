#include "app/BotRandom.h"

namespace app {

std::uint64_t BotRandom::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float BotRandom::Unit() {
    // The top 24 bits: exactly the floats of [0, 1) a step of 2^-24 apart.
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

int BotRandom::Between(int least, int most) {
    if (most <= least)
        return least;
    const auto span = static_cast<std::uint64_t>(most - least) + 1;
    return least + static_cast<int>(Next() % span);
}

} // namespace app
