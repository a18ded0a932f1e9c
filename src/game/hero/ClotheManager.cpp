/*
 * Looks up the saved outfit index and puts the matching sprite on the renderer and the image the
 * object has. This happens at Start and when UpdateClothes is called, by name or directly, so a
 * newly saved index shows only after such a call.
 */
#include "game/hero/ClotheManager.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/flow/SaveKeys.h"

namespace game {

void ClotheManager::RegisterOperations(engine::Operations& ops) {
    ops.Add<ClotheManager>("UpdateClothes", &ClotheManager::UpdateClothes);
}

// Every part shows the saved outfit from its first frame on.
void ClotheManager::Start() {
    UpdateClothes();
}

void ClotheManager::UpdateClothes() {
    const int index = scene().System<engine::Prefs>().GetInt(SaveKeys::IndexClothes, 0);
    // The size is cast to int so that the comparison stays signed.
    if (index < 0 || index >= static_cast<int>(listClothes.size()))
        return;
    const engine::SpriteId& sprite = listClothes[static_cast<std::size_t>(index)];
    if (auto* renderer = sceneObject().GetComponent<engine::SpriteRenderer>())
        renderer->SetSprite(sprite);
    if (auto* image = sceneObject().GetComponent<engine::Image>())
        image->SetSprite(sprite);
}

} // namespace game
