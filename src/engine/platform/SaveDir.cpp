#include "engine/platform/SaveDir.h"

#include "engine/core/Log.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
// An empty organisation, not null: SDL then leaves the organisation folder out of the path
// (~/.local/share/<app>/, not ~/.local/share/<org>/<app>/). The documentation asks for a
// name and says nothing of null, so an empty name is the form it covers.
constexpr const char* kOrganisation = "";
} // namespace

std::filesystem::path DefaultSaveDir(const std::string& app) {
    std::unique_ptr<char, void (*)(void*)> pref(SDL_GetPrefPath(kOrganisation, app.c_str()),
                                                SDL_free);
    if (!pref) {
        const std::string fallback = "./" + app + "-save";
        LogLine(LogLevel::Warning)
            << "no user data folder (" << SDL_GetError() << "); saving in " << fallback;
        return fallback;
    }
    // SDL ends the folder with a separator; without it the path has a file name, like any other.
    const std::filesystem::path dir(std::u8string(reinterpret_cast<const char8_t*>(pref.get())));
    return dir.has_filename() ? dir : dir.parent_path();
}

std::filesystem::path DefaultSaveDirName(const std::string& app) {
#if defined(__linux__)
    // SDL's rule for Linux: $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / app;
#endif
    return DefaultSaveDir(app);
}

} // namespace engine
