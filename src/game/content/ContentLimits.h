#pragma once

#include <cstddef>

namespace game {

// Sizes, distances and durations beyond these are typing mistakes, not levels.
inline constexpr float kMaxExtent = 1e6f;
inline constexpr float kMaxSeconds = 3600;
inline constexpr float kMaxJump = 1000;
inline constexpr int kMaxFontSize = 1000;
inline constexpr int kMaxSortingOrder = 32767;
// A content file is a few kilobytes; one of megabytes is not content (or is /dev/zero).
inline constexpr std::size_t kMaxContentFileBytes = 8 * 1024 * 1024;

} // namespace game
