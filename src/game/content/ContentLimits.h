#pragma once

namespace game {

// Sizes, distances and durations beyond these are typing mistakes, not levels.
inline constexpr float kMaxExtent = 1e6f;
inline constexpr float kMaxSeconds = 3600;
inline constexpr float kMaxJump = 1000;
inline constexpr int kMaxFontSize = 1000;
inline constexpr int kMaxSortingOrder = 32767;

} // namespace game
