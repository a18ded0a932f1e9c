/*
 * Turns linear progress into eased progress with one closed formula per curve. Clamping comes
 * first, so a t slightly above 1 still gives exactly 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutExpo:
        // The exponential never reaches 1 by itself.
        return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    }
    return t;
}

} // namespace engine
