#pragma once

#include "engine/render/Graphic.h"

#include <string>

namespace engine {

// A line (or lines, split at '\n') of text laid out in its object's UIRect. The font size is in
// reference pixels, scaled with the UI root like everything else in the UI. Outside any UI root a
// text is drawn in the world, anchored at its object, with the font size in pixels at 100 per
// world unit (see DrawList).
class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    int fontSize = 32;
    Alignment alignment = Alignment::MiddleCenter;

    // Sets the text and reports it to the scene's event log: how the game writes its labels.
    void SetText(std::string value);
};

} // namespace engine
