#include "game/scenery/EnviromentManager.h"

#include "engine/render/SpriteRenderer.h"

namespace game {

void EnviromentManager::UpdateEnviroment(int index) {
    // Content gives every group a sprite per theme; a short list keeps its current look.
    if (index < 0 || index >= static_cast<int>(listEnviroment.size()))
        return;
    for (engine::SpriteRenderer* renderer : listSpriteRender)
        if (renderer)
            renderer->SetSprite(listEnviroment[static_cast<std::size_t>(index)]);
}

} // namespace game
