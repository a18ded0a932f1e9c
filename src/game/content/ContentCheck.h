#pragma once

#include "game/content/ContentData.h"

namespace game {

// The checks across the files, once each file is read: object paths, the hub's references and
// what it expects of the objects behind them, control targets, and the camera. Throws
// ContentError.
void CheckContent(const Content& content);

} // namespace game
