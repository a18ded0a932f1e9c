#pragma once

#include "app/Skill.h"
#include "engine/ads/RewardedVideo.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for.
struct AppOptions {
    static constexpr int kDefaultSeconds = 10;
    static constexpr int kDefaultWindowWidth = 640;
    static constexpr int kDefaultWindowHeight = 960;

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
    // Headless without a script, the run lasts this long (kDefaultSeconds when unset); with a
    // script it is a cap, and unset lets the script take as long as its own waits. In the
    // window, unset plays until the player quits.
    std::optional<double> seconds;
    // The objects whose look and sound the trace reports (WatchList): paths, or "all".
    std::vector<std::string> watch;

    // The window: its size in points and whether it starts fullscreen.
    int windowWidth = kDefaultWindowWidth;
    int windowHeight = kDefaultWindowHeight;
    bool fullscreen = false;
    bool mute = false;
    // How the simulated advert provider answers: a replay takes its recording's.
    engine::AdsMode ads = engine::AdsMode::Ok;
    // Non-empty: the window runs `seconds` game seconds, then writes its last frame here as a
    // PNG and quits.
    std::filesystem::path screenshotFile;

    // The game plays itself through its own input, for `levels` levels when given.
    bool bot = false;
    std::optional<int> levels;
    Skill skill = Skill::Expert;
    // Writes the seed, the content's checksum and every frame's inputs and time step here.
    std::filesystem::path recordFile;
    // Plays a recording back headless, frame for frame.
    std::filesystem::path replayFile;
    // Checks the game's invariants every frame; a broken one ends the run with status 3.
    bool check = false;
};

// The content folder shipped with the game: the data folder of ShippedAssetsDir().
std::filesystem::path ShippedContentDir();
// The content folder a run plays: the options' own, else the shipped one.
std::filesystem::path ContentDirOf(const AppOptions& options);

} // namespace app
