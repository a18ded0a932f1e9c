#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BuildingElements;

// One building location: its object is the location's scene, shown while the building screen
// shows it; its elements are upgraded from its upgrade panel.
class BuildingLocations : public engine::Component {
public:
    std::vector<BuildingElements*> listElements;
    engine::SceneObject* panelBuilding = nullptr; // the upgrade controls of its elements

    // Every element at its last level, reloading the counts from the saved progress first: a
    // location without elements counts as complete.
    bool AllMaxUpgrade() const;

    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace game
