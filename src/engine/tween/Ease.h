#pragma once

namespace engine {

// The easing curves of tweens (Penner's formulas). Add others only when the game uses them.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutExpo };

// The eased progress for a linear progress t in [0, 1] (clamped). Every curve gives exactly 0
// at 0 and exactly 1 at 1, so a tween can land on its end value.
float Evaluate(Ease ease, float t);

} // namespace engine
