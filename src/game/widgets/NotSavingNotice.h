#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// "Progress is not being saved", at the top of the screen for the whole session: the player is
// told when the save folder cannot be written (unusable, read-only, or held by another copy
// of the game), not only the terminal.
void ShowNotSavingNotice(engine::SceneObject& uiRoot);

} // namespace game
