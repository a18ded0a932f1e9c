#pragma once

#include "engine/core/Operations.h"

#include <string>

namespace game {

// A control (engine::Button), key "button": it calls one operation, bound once every object
// exists.
struct ButtonDef {
    std::string op;
    // Path of the object whose component answers the operation; empty: the hub.
    std::string target;
    engine::OpArg arg;
    bool interactable = true;
};

} // namespace game
