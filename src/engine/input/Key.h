#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The keys the game reads. Backends map their own key codes onto these; others are dropped.
enum class Key { Escape, Left, Right, Up, Down, Space, Return, W, A, S, D, I, O, K, L, F11 };

inline constexpr int kKeyCount = static_cast<int>(Key::F11) + 1;

// The key's name as written in scripts and recordings: the enumerator, e.g. "Space", "F11".
std::string_view KeyName(Key key);
// The key of that name (exact case), or nothing.
std::optional<Key> KeyFromName(std::string_view name);

} // namespace engine
