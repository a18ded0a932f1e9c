#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// What the command line asked for.
struct AppOptions {
    static constexpr int kDefaultSeconds = 10;

    bool headless = false;
    // Unset: a fresh seed each run, printed in the summary so the run can be repeated.
    std::optional<std::uint64_t> seed;
    std::filesystem::path saveDir;
    double seconds = kDefaultSeconds;
};
