#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

// Swaps the sprites of a group of scenery renderers between the themes (0, 1, 2).
class EnviromentManager : public engine::Component {
public:
    std::vector<engine::SpriteId> listEnviroment; // one sprite per theme
    std::vector<engine::SpriteRenderer*> listSpriteRender;

    void UpdateEnviroment(int index);
};

} // namespace game
