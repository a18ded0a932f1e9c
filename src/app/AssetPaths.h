#pragma once

#include <filesystem>

namespace app {

// The assets the game ships with: <prefix>/share/skyhop beside an installed binary
// (<prefix>/bin/skyhop), else the assets folder of the source tree it was built from. Both hold
// data/ (the content), art/ and sounds.json.
std::filesystem::path ShippedAssetsDir();

// What the window draws and plays for a content folder: the art folder and sound bank beside
// it when it has them (a content pack of one's own with its own art), else the shipped ones.
struct WindowAssets {
    std::filesystem::path artDir;
    std::filesystem::path soundBank;

    // An empty content folder means the shipped content.
    static WindowAssets For(const std::filesystem::path& contentDir);
};

} // namespace app
