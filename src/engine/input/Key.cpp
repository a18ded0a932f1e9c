/*
 * Maps keys to names and back through one table.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {

// Indexed by the enumerator's value, so the order must match Key exactly.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "Escape", "Left", "Right", "Up", "Down", "Space", "Return", "W",
    "A",      "S",    "D",     "I",  "O",    "K",     "L",      "F11"};

} // namespace

// A value outside the table gives an empty view instead of reading past its end.
std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace engine
