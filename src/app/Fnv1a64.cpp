/*
 * Folds bytes into a running 64-bit state, so splitting the same bytes over several Add calls
 * gives the same hash.
 */
#include "app/Fnv1a64.h"

namespace app {

void Fnv1a64::Add(std::string_view bytes) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    for (const char c : bytes) {
        // Through unsigned char, because a signed char of 0xff would be widened to 64 set bits.
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= kPrime;
    }
}

void Fnv1a64::AddLength(std::uint64_t length) {
    char bytes[8];
    for (char& b : bytes) {
        b = static_cast<char>(length & 0xff);
        length >>= 8;
    }
    Add(std::string_view(bytes, sizeof bytes));
}

} // namespace app
