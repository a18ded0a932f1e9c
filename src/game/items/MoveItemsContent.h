#pragma once

#include <string>
#include <vector>

namespace game {

// An item that moves along waypoints (MoveItems), key "moveItems". Waypoints are siblings of
// the moving object, so that they stay put while it moves.
struct MoveItemsDef {
    struct Waypoint {
        std::string target; // a sibling's name
        float time = 0;
    };
    std::vector<Waypoint> listPath;
    bool isLoop = true;
};

} // namespace game
