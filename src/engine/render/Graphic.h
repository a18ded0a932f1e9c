#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Anything drawn with a tint colour: sprites, images and text. Clip players fade its alpha.
class Graphic : public Component {
public:
    Color color{};
};

} // namespace engine
