#include "app/AppOptions.h"

namespace app {

std::filesystem::path ShippedContentDir() {
    return SKYHOP_CONTENT_DIR;
}

} // namespace app
