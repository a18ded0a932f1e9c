#pragma once

namespace game {

// Puts the operations of the game's components into engine::Operations::Global(), so that
// controls, animation events, delayed calls by name and scripts can reach them. Call it once
// before the scene is built; calling it again changes nothing.
void RegisterGameOperations();

} // namespace game
