#include "app/AppOptions.h"

#include "app/AssetPaths.h"

namespace app {

std::filesystem::path ShippedContentDir() {
    return ShippedAssetsDir() / "data";
}

} // namespace app
