#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// A label (engine::Text), key "text".
struct TextDef {
    std::string text;
    int fontSize = 32;
    engine::Color color{};
    engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter;
};

} // namespace game
