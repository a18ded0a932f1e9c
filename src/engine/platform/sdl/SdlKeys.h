#pragma once

#include "engine/input/Key.h"

#include <optional>

namespace engine {

// The engine key of an SDL scancode (SDL_Scancode), or nothing for keys the game does not
// read. Scancodes name places on the keyboard, not letters, so W A S D sit under the left
// hand on every layout.
std::optional<Key> KeyFromScancode(int scancode);

} // namespace engine
