/*
 * Compares, on each update, whether a listed box is active with the shade's own flag, and switches
 * the shade when they differ.
 */
#include "game/widgets/BoxShade.h"

#include "engine/core/SceneObject.h"
#include "game/flow/HubUi.h"

#include <algorithm>

namespace game {

void BoxShade::Update() {
    const bool show =
        std::any_of(listBoxes.begin(), listBoxes.end(),
                    [](const engine::SceneObject* box) { return box && box->IsActive(); });
    // Acting only on a change keeps hub::Show from being called again on every update while a box
    // stays up.
    if (!shade || shade->IsActiveSelf() == show)
        return;
    if (show)
        hub::Show(shade);
    else
        shade->SetActive(false);
}

void BoxShade::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(shade);
    for (engine::SceneObject*& box : listBoxes)
        map.Remap(box);
}

} // namespace game
