#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace app {

// What the command line asked for.
struct AppOptions {
    static constexpr int kDefaultSeconds = 10;

    bool headless = false;
    // Unset: a fresh seed each run, printed in the summary so the run can be repeated.
    std::optional<std::uint64_t> seed;
    // Empty: the content shipped with the game.
    std::filesystem::path contentDir;
    std::filesystem::path saveDir;
    // Empty: no script, the run lasts `seconds`.
    std::filesystem::path scriptFile;
    // Empty: no trace is written; "-" writes it to standard output.
    std::filesystem::path traceFile;
    // Without a script the run lasts this long (kDefaultSeconds when unset); with one it is a
    // cap, and unset lets the script take as long as its own waits.
    std::optional<double> seconds;
};

// The content folder shipped with the game: assets/data of the source tree.
std::filesystem::path ShippedContentDir();

} // namespace app
