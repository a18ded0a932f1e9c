/*
 * Turns the command line into AppOptions with CLI11: the options and their mutual rules are
 * declared, the arguments are parsed, and the remaining values are copied over. Many options write
 * straight into the caller's struct; those that need converting, or whose absence must stay
 * visible, land in locals first and are copied only when given. The small text checks run during
 * the parse and follow CLI11's convention: an empty string accepts the value, anything else is the
 * error message. An empty result lets the program go on, while a number is the status to exit
 * with.
 */
#include "app/CommandLine.h"

#include "app/AppLog.h"
#include "app/WatchList.h"

#include "engine/platform/SaveDir.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// CLI11 has its own exit codes for different errors; they are folded into this one, which also
// covers --screenshot without --seconds.
constexpr int kUsageError = 2;

// CLI11's NonNegativeNumber lets "inf" and "nan" through, and a run must end.
// Decimal as in scripts: strtod would also take hex ("0x10" as 16), leading blanks and "+".
std::string FiniteNonNegative(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The number must use up the whole text: "5s" parses as 5 but stops at the "s", so it is
    // refused. "1e999" fails through the range error instead.
    const bool number = !text.empty() && error == std::errc() && at == end;
    // from_chars reads "inf" and "nan" as numbers too, hence the separate finite test. "-1" parses
    // and is then refused by the last comparison.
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
    // For an unsigned type from_chars takes no minus sign, so "-3" fails at its first character,
    // and 18446744073709551616, one past the maximum, gives a range error instead of a clamped
    // value.
    return !text.empty() && error == std::errc() && at == end
               ? std::string()
               : "the seed must be a whole number from 0 to 18446744073709551615: " + text;
}

// "WxH" with both sides whole numbers of points the window can have.
std::string WindowSize(const std::string& text) {
    int width = 0;
    int height = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, width);
    // The end is tested before the separator is looked at, so "640" alone fails here. For
    // "640x960" the width is 640 and `at` stands on the "x".
    bool ok = error == std::errc() && at != end && (*at == 'x' || *at == 'X');
    if (ok) {
        // Starts just after the separator. "640x" leaves nothing to read and is an error, and
        // "640x960x2" stops before the end, so it is refused as well.
        const auto parsed = std::from_chars(at + 1, end, height);
        ok = parsed.ec == std::errc() && parsed.ptr == end;
    }
    // The window's own minimum: a smaller size would quietly open that one instead.
    constexpr int kMinWidth = engine::kMinimumWindowWidth;
    constexpr int kMinHeight = engine::kMinimumWindowHeight;
    constexpr int kMaxSide = 16384;
    // Minus signs get through the parsing, since the sides are signed, so the lower bounds are
    // what stop "640x-960". Both limits are inclusive.
    ok =
        ok && width >= kMinWidth && width <= kMaxSide && height >= kMinHeight && height <= kMaxSide;
    return ok ? std::string()
              : "the window size must be WIDTHxHEIGHT, at least " + std::to_string(kMinWidth) +
                    "x" + std::to_string(kMinHeight) + " and at most 16384 a side: " + text;
}

// An empty problem means the path is accepted; otherwise the reason is wrapped with the offending
// text, as several --watch options may be on one line.
std::string WatchPath(const std::string& text) {
    const std::string problem = app::WatchList::Problem(text);
    return problem.empty() ? std::string()
                           : "\"" + text + "\": " + problem + " (expected a path or all)";
}

// Only for text that WindowSize has accepted: std::stoi would throw on a side that is not a
// number. For "640x960" the separator is at index 3, giving "640" before it and "960" from index
// 4.
void ReadWindowSize(const std::string& text, app::AppOptions& options) {
    const std::size_t x = text.find_first_of("xX");
    options.windowWidth = std::stoi(text.substr(0, x));
    options.windowHeight = std::stoi(text.substr(x + 1));
}

// Options as a person reads them: each with the name of its value, without the parser's own
// notes on types, ranges and which options go together (the descriptions say that).
class PlainHelp : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override {
        // A flag takes no value, which CLI11 shows as a type size of 0, so nothing is printed
        // after its name.
        if (option->get_type_size() == 0)
            return {};
        const std::string name = option->get_type_name();
        // CLI11 appends the description of a check after a colon, so the "N" of --levels comes
        // with its range behind it; only the part before the colon is kept. Without a colon find
        // gives npos and the whole name stays.
        return " " + name.substr(0, name.find(':'));
    }
};

// Every line of ours starts with the app's name, the parser's too.
std::string FailureLine(const CLI::App*, const CLI::Error& error) {
    return "skyhop: " + std::string(error.what()) + " (skyhop --help lists the options)\n";
}

} // namespace

namespace app {

// The parser keeps references to the locals and to `options`, and writes through them while
// parsing, so the locals bound below have to stay alive until parse has returned.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App app("Skyhop: climb a tall level by bouncing from pickup to pickup.", "skyhop");
    app.set_version_flag("-v,--version", "skyhop " SKYHOP_VERSION);
    app.formatter(std::make_shared<PlainHelp>());
    app.failure_message(FailureLine);
    app.add_flag("--headless", options.headless, "Run without a window, in exact 1/60 s frames");
    // 0 is a valid seed, so the value cannot tell whether one was given; the option's count does
    // that after the parse.
    std::uint64_t seed = 0;
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed of the game's random generator (else a fresh one)")
            ->type_name("N")
            ->check(CLI::Validator(SeedNumber, ""));
    app.add_option("--content", options.contentDir,
                   "Folder of the game's content files (else the shipped " +
                       ShippedContentDir().string() + ")")
        ->type_name("DIR");
    // "Below" is the footer of the help, which names the default folder.
    app.add_option("--save-dir", options.saveDir,
                   "Folder of the saved progress (else the one below)")
        ->type_name("DIR");
    app.add_option("--script", options.scriptFile, "Plays the commands of this script")
        ->type_name("FILE");
    app.add_option("--trace", options.traceFile,
                   "Writes what happened as JSON lines to this file (- for standard output)")
        ->type_name("FILE");
    app.add_option("--watch", options.watch,
                   "Traces the sprites, animation states, active flags and sounds of the objects "
                   "at this path (* for any name; repeatable), or of all of them")
        ->type_name("PATH|all")
        ->check(CLI::Validator(WatchPath, ""));
    double seconds = 0;
    CLI::Option* secondsOption = app.add_option("--seconds", seconds,
                                                "How long a run lasts, in game seconds (default " +
                                                    std::to_string(AppOptions::kDefaultSeconds) +
                                                    "); with a script, the most it may last")
                                     ->type_name("S")
                                     ->check(CLI::Validator(FiniteNonNegative, ""));
    std::string windowSize;
    CLI::Option* windowOption =
        app.add_option("--window", windowSize, "Window size in points (default 640x960)")
            ->type_name("WxH")
            ->check(CLI::Validator(WindowSize, ""));
    app.add_flag("--fullscreen", options.fullscreen, "Start fullscreen (F11 toggles it)");
    app.add_flag("--mute", options.mute, "Play without sound");
    CLI::Option* screenshotOption =
        app.add_option("--screenshot", options.screenshotFile,
                       "Play S seconds in the window (--seconds), write the last frame as a PNG "
                       "and quit")
            ->type_name("FILE");
    CLI::Option* botOption =
        app.add_flag("--bot", options.bot,
                     "The game plays itself headless and prints a JSON summary at the end");
    int levels = 0;
    // Without --bot the parser refuses --levels, and --skill likewise, as a usage error. The range
    // includes both of its ends.
    CLI::Option* levelsOption =
        app.add_option("--levels", levels, "With --bot: stop after this many levels")
            ->type_name("N")
            ->check(CLI::Range(1, 1000000))
            ->needs(botOption);
    std::string skill;
    CLI::Option* skillOption =
        app.add_option("--skill", skill,
                       "With --bot: how well it plays, expert (default), casual or novice")
            ->type_name("SKILL")
            ->check(CLI::IsMember({"expert", "casual", "novice"}))
            ->needs(botOption);
    std::string ads;
    CLI::Option* adsOption =
        app.add_option("--ads", ads,
                       "How the simulated advert provider answers: ok (default; a video is "
                       "ready after 0.5 s), slow (8 s), fail (every load fails) or off (none)")
            ->type_name("MODE")
            ->check(CLI::IsMember({"off", "ok", "fail", "slow"}));
    app.add_option("--record", options.recordFile,
                   "Records the seed, the content's checksum and every frame's input here")
        ->type_name("FILE");
    CLI::Option* replayOption =
        app.add_option("--replay", options.replayFile, "Plays a recording back headless")
            ->type_name("FILE");
    app.add_flag("--check", options.check,
                 "Checks the game's invariants every frame; a broken one exits with status 3");
    // An exclusion works in both directions in CLI11, so each pair is stated once. Options given
    // by name are looked up at once, so these lines must follow the declarations. --screenshot may
    // still be combined with --script.
    replayOption->excludes(botOption);
    replayOption->excludes("--script");
    botOption->excludes("--script");
    screenshotOption->excludes(botOption)->excludes(replayOption)->excludes("--headless");
    // Named without creating it: the help changes nothing on disk.
    app.footer([] { return "Save folder: " + engine::DefaultSaveDirName(kAppName).string(); });
    try {
        // CLI11 reports --help and --version by throwing as well, so they also end up in the
        // handler.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help, the version or the failure line and gives CLI11's code: 0 for help and
        // version, which is passed on, and some other number for an error, which becomes 2.
        const int status = app.exit(e);
        return status == 0 ? 0 : kUsageError;
    }
    // From here on an option that was not given leaves its field as it was, so the defaults of
    // AppOptions hold.
    if (seedOption->count() > 0)
        options.seed = seed;
    if (secondsOption->count() > 0)
        options.seconds = seconds;
    if (windowOption->count() > 0)
        ReadWindowSize(windowSize, options);
    if (levelsOption->count() > 0)
        options.levels = levels;
    // The dereference counts on the IsMember check above: a name outside the three has already
    // ended the parse. A new skill has to be added both to that list and to SkillNamed.
    if (skillOption->count() > 0)
        options.skill = *SkillNamed(skill);
    if (adsOption->count() > 0)
        engine::ParseAdsMode(ads, options.ads);
    // Must come after the seconds are copied. The test is for presence, not value, so --seconds 0
    // satisfies it.
    if (screenshotOption->count() > 0 && !options.seconds) {
        std::cerr << "skyhop: --screenshot needs --seconds: how long to play before the shot\n";
        return kUsageError;
    }
    // Left to the end, so that help, version and usage errors return before the default folder is
    // asked for.
    if (options.saveDir.empty())
        options.saveDir = engine::DefaultSaveDir(kAppName);
    return std::nullopt;
}

} // namespace app
