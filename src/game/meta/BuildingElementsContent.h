#pragma once

#include <string>
#include <vector>

namespace game {

// One upgrade level of an element (ElementsLevel) as the content gives it.
struct ElementsLevelDef {
    std::string icon;    // path
    std::string display; // path
    float cost = 0;
};

// One upgradable element (BuildingElements), key "buildingElements". Paths are local, or from
// a root with a leading '/'.
struct BuildingElementsDef {
    std::string nameElement;
    std::vector<ElementsLevelDef> listLevel;
    std::string effectBuilding;
    std::string butUpgrade;
    std::string textCost;
};

} // namespace game
