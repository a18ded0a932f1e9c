#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {

// The rectangle of a UI element in reference pixels, centred on its object and turning and
// scaling with it. Images draw into it, texts lay out in it and buttons take taps inside it;
// an element without one has no area.
class UIRect : public Component {
public:
    // Where the element sits when the screen is not the reference shape. `Area` keeps it in
    // the 640 x 960 area; an edge or a corner keeps its distance to that edge of the screen
    // (inside the UI root's safe area), as it has to the area's edge in the layout; `Screen`
    // stretches the rect over the whole screen, for shades and taps that catch everything.
    enum class Anchor {
        Area,
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
        Screen,
    };

    UIRect() = default;
    UIRect(float w, float h, Anchor a = Anchor::Area) : width(w), height(h), anchor(a) {}

    float width = 100;
    float height = 100;
    Anchor anchor = Anchor::Area;

    Vec2 size() const { return {width, height}; }
};

// The anchor's side on each axis: -1 left or lower, 1 right or upper, 0 neither.
Vec2 AnchorSides(UIRect::Anchor anchor);
// The content names of the anchors ("UpperRight", "Screen"...), and back; false if unknown.
const char* AnchorName(UIRect::Anchor anchor);
bool AnchorFromName(std::string_view name, UIRect::Anchor& anchor);

} // namespace engine
