#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// A clip player (engine::ClipPlayer), key "clipPlayer".
struct ClipPlayerDef {
    // State name to clip name.
    std::vector<std::pair<std::string, std::string>> states;
    std::string defaultState;
};

} // namespace game
