#pragma once

#include <string>
#include <vector>

namespace game {

// One location (BuildingLocations), key "buildingLocations": local paths of its elements
// (objects with a buildingElements) and of its upgrade panel.
struct BuildingLocationsDef {
    std::vector<std::string> listElements;
    std::string panelBuilding;
};

} // namespace game
