#pragma once

#include "engine/core/Math.h"

namespace game {

// A camera (engine::Camera), key "camera".
struct CameraDef {
    float orthographicSize = 5;
    bool main = false;
    engine::Color backgroundColor{0, 0, 0, 1};
};

} // namespace game
