#include "app/AssetPaths.h"

#include <SDL.h>

#include <memory>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

// The folder of the running executable, or nothing when the system cannot tell.
fs::path ExecutableDir() {
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    return base ? fs::path(base.get()) : fs::path();
}

bool IsDir(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The folder holding `dir`, for "data" and "data/" alike.
fs::path ParentOf(const fs::path& dir) {
    std::error_code error;
    fs::path path = fs::absolute(dir, error).lexically_normal();
    if (path.filename().empty())
        path = path.parent_path();
    return path.parent_path();
}

} // namespace

fs::path ShippedAssetsDir() {
    // The installed data wins: an installed binary must not pick up a source tree that happens
    // to still be on the machine.
    if (const fs::path exe = ExecutableDir(); !exe.empty()) {
        const fs::path installed = (exe / SKYHOP_DATA_FROM_BIN).lexically_normal();
        if (IsDir(installed / "data"))
            return installed;
    }
    return SKYHOP_ASSETS_DIR;
}

WindowAssets WindowAssets::For(const fs::path& contentDir) {
    const fs::path shipped = ShippedAssetsDir();
    WindowAssets assets{shipped / "art", shipped / "sounds.json"};
    if (contentDir.empty())
        return assets;
    const fs::path beside = ParentOf(contentDir);
    if (IsDir(beside / "art"))
        assets.artDir = beside / "art";
    if (IsFile(beside / "sounds.json"))
        assets.soundBank = beside / "sounds.json";
    return assets;
}

} // namespace app
