#pragma once

namespace engine {
class Operations;
}

namespace game {

// Puts the operations of the game's components (those of GameComponents(), the engine's that
// content uses among them) and of the hub into a scene's table, so that controls, animation
// events, delayed calls by name and scripts can reach them. BuildScene fills a scene built
// from content with its own table's; hand-built scenes call this. Calling it again changes
// nothing.
void RegisterGameOperations(engine::Operations& operations);

} // namespace game
