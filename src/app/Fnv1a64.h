#pragma once

#include <cstdint>
#include <string_view>

namespace app {

// The 64-bit FNV-1a hash: small, byte-order free and the same on every machine, which is all a
// content checksum needs (it guards against mistakes, not against forgery).
class Fnv1a64 {
public:
    void Add(std::string_view bytes);
    // The length as 8 bytes, least significant first, so that two fields cannot run together.
    void AddLength(std::uint64_t length);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

} // namespace app
