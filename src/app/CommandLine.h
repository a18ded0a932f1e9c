#pragma once

#include "app/AppOptions.h"

#include <optional>

namespace app {

// Reads the options into `options`. Returns the exit status when the program is done already:
// 0 after --help or --version, 2 after a bad option (with CLI11's message on stderr).
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

} // namespace app
