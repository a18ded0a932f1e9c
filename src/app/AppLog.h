#pragma once

#include "engine/core/Log.h"

#include <ostream>

namespace app {

// The app's name: the first word of every line it writes for people and the name of its save
// folder.
inline constexpr const char* kAppName = "skyhop";

// Sends the engine's log to `out`, each line as "skyhop: <line>", dropping the lines less
// important than `threshold`. The app installs it first thing, before anything can log.
void InstallLog(std::ostream& out, engine::LogLevel threshold = engine::LogLevel::Info);

} // namespace app
