#include "engine/platform/SaveDir.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <iostream>
#include <memory>

namespace engine {

namespace {
constexpr const char* kApp = "skyhop";
// An empty organisation, not null: SDL then leaves the organisation folder out of the path
// (~/.local/share/skyhop/, not ~/.local/share/<org>/skyhop/). The documentation asks for a
// name and says nothing of null, so an empty name is the form it covers.
constexpr const char* kOrganisation = "";
constexpr const char* kFallback = "./skyhop-save";
} // namespace

std::filesystem::path DefaultSaveDir() {
    std::unique_ptr<char, void (*)(void*)> pref(SDL_GetPrefPath(kOrganisation, kApp), SDL_free);
    if (!pref) {
        std::cerr << "skyhop: no user data folder (" << SDL_GetError() << "); saving in "
                  << kFallback << "\n";
        return kFallback;
    }
    // SDL ends the folder with a separator; without it the path has a file name, like any other.
    const std::filesystem::path dir(std::u8string(reinterpret_cast<const char8_t*>(pref.get())));
    return dir.has_filename() ? dir : dir.parent_path();
}

} // namespace engine
