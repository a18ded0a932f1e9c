#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The folder where the player's progress lives unless --save-dir says otherwise: the user's
// data folder for the app of that name, as SDL_GetPrefPath gives it ($XDG_DATA_HOME/<app>, or
// ~/.local/share/<app> on Linux), created if missing. It needs no SDL_Init. When SDL cannot
// give one (no home folder, say) it is ./<app>-save, with a warning on the log saying so.
std::filesystem::path DefaultSaveDir(const std::string& app);
// The same folder, named without creating anything (for --help): on Linux worked out by SDL's
// rule above; elsewhere, or without a home folder, SDL is asked, which creates it.
std::filesystem::path DefaultSaveDirName(const std::string& app);

} // namespace engine
