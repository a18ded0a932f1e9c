#pragma once

#include <string>

namespace engine {

// Names a sprite of the catalog. A plain string: sprites are looked up when drawing or measuring,
// never in the frame's hot paths, and short ids stay in the string's own buffer.
using SpriteId = std::string;

} // namespace engine
