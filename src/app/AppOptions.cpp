/*
 * Resolves which content folder a run reads; an empty contentDir falls back to the shipped data.
 */
#include "app/AppOptions.h"

#include "app/AssetPaths.h"

namespace app {

std::filesystem::path ShippedContentDir() {
    return ShippedAssetsDir() / "data";
}

std::filesystem::path ContentDirOf(const AppOptions& options) {
    return options.contentDir.empty() ? ShippedContentDir() : options.contentDir;
}

} // namespace app
