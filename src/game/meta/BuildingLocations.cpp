/*
 * Answers whether a location's elements are fully upgraded, rereading their saved counts on the
 * way, and passes its pointers through a reference map.
 */
#include "game/meta/BuildingLocations.h"

#include "game/meta/BuildingElements.h"

namespace game {

bool BuildingLocations::AllMaxUpgrade() const {
    for (BuildingElements* element : listElements) {
        if (!element)
            continue;
        element->LoadIndexUpgraded();
        // Stops at the first unfinished element, so the ones after it are not reloaded.
        if (!element->IsMaxUpgrade())
            return false;
    }
    return true;
}

void BuildingLocations::RemapReferences(const engine::ReferenceMap& map) {
    for (BuildingElements*& element : listElements)
        map.Remap(element);
    map.Remap(panelBuilding);
}

} // namespace game
