#pragma once

#include "engine/core/Math.h"

#include <string>

namespace game {

// The count-up of a money label (EffectUpScore), key "effectUpScore"; it counts on its own
// object's text.
struct EffectUpScoreDef {
    int timeEffect = 10;
    engine::Color colorEffect{1, 0.92156863f, 0.015686275f, 1};
    int addSizeFont = 5;
    std::string audioEffect; // clip id of the sound the count plays; empty: none
};

} // namespace game
