#include "app/CommandLine.h"

#include "engine/platform/SaveDir.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int kUsageError = 2;

// CLI11's NonNegativeNumber lets "inf" and "nan" through, and a run must end.
std::string FiniteNonNegative(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    const bool number = !text.empty() && end == text.c_str() + text.size();
    return number && std::isfinite(value) && value >= 0
               ? std::string()
               : "seconds must be a finite number, 0 or more: " + text;
}

// Whole numbers in the generator's range only: CLI11 would wrap "-3" and saturate a seed that is
// too big, which would quietly give a run other than the one asked for.
std::string SeedNumber(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end
               ? std::string()
               : "the seed must be a whole number from 0 to 18446744073709551615: " + text;
}

} // namespace

namespace app {

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App app("Skyhop: climb a tall level by bouncing from pickup to pickup.", "skyhop");
    app.set_version_flag("--version", "skyhop " SKYHOP_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, in exact 1/60 s frames");
    std::uint64_t seed = 0;
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed of the game's random generator (else a fresh one)")
            ->type_name("N")
            ->check(CLI::Validator(SeedNumber, ""));
    app.add_option("--content", options.contentDir,
                   "Folder of the game's content files (else the shipped " +
                       ShippedContentDir().string() + ")")
        ->type_name("DIR");
    app.add_option("--save-dir", options.saveDir,
                   "Folder of the saved progress (else the one below)")
        ->type_name("DIR");
    app.add_option("--script", options.scriptFile, "Plays the commands of this script")
        ->type_name("FILE");
    app.add_option("--trace", options.traceFile,
                   "Writes what happened as JSON lines to this file (- for standard output)")
        ->type_name("FILE");
    double seconds = 0;
    CLI::Option* secondsOption = app.add_option("--seconds", seconds,
                                                "How long a run lasts, in game seconds (default " +
                                                    std::to_string(AppOptions::kDefaultSeconds) +
                                                    "); with a script, the most it may last")
                                     ->type_name("S")
                                     ->check(CLI::Validator(FiniteNonNegative, ""));
    // Only worked out when the help is shown: finding the folder creates it.
    app.footer([] { return "Save folder: " + engine::DefaultSaveDir().string(); });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? 0 : kUsageError;
    }
    if (seedOption->count() > 0)
        options.seed = seed;
    if (secondsOption->count() > 0)
        options.seconds = seconds;
    if (options.saveDir.empty())
        options.saveDir = engine::DefaultSaveDir();
    return std::nullopt;
}

} // namespace app
