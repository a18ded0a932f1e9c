#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

// One raw event from a backend, a script or a recording. Pointer events carry a screen
// position in pixels (origin top-left, y down); key events carry a key.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

    Type type = Type::PointerMove;
    Vec2 position{};
    Key key = Key::Escape;

    bool isPointer() const { return type <= Type::PointerUp; }
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

} // namespace engine
