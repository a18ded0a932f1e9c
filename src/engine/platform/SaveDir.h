#pragma once

#include <filesystem>

namespace engine {

// The folder where the player's progress lives unless --save-dir says otherwise: the user's
// data folder for the app "skyhop", as SDL_GetPrefPath gives it ($XDG_DATA_HOME/skyhop, or
// ~/.local/share/skyhop on Linux), created if missing. It needs no SDL_Init. When SDL cannot
// give one (no home folder, say) it is ./skyhop-save, with a line on stderr saying so.
std::filesystem::path DefaultSaveDir();

} // namespace engine
