#pragma once

#include <cstdint>

namespace app {

// The bot's own dice (splitmix64): drawing from it leaves the game's generator alone, so a
// player's mistakes never change the maps or anything else the game draws, and a run with the
// same seed plays the same. Its figures are the same on every compiler and library.
class BotRandom {
public:
    explicit BotRandom(std::uint64_t seed = 0) : state_(seed) {}

    std::uint64_t Next();
    // Uniform in [0, 1).
    float Unit();
    // Uniform in [-half, half).
    float Spread(float half) { return (Unit() * 2 - 1) * half; }
    // Uniform whole number in [least, most].
    int Between(int least, int most);

private:
    std::uint64_t state_;
};

} // namespace app
