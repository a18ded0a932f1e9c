#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The rectangle of a UI element in reference pixels, centred on its object and turning and
// scaling with it. Images draw into it, texts lay out in it and buttons take taps inside it;
// an element without one has no area.
class UIRect : public Component {
public:
    UIRect() = default;
    UIRect(float w, float h) : width(w), height(h) {}

    float width = 100;
    float height = 100;

    Vec2 size() const { return {width, height}; }
};

} // namespace engine
