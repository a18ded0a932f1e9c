#pragma once

#include "app/AppOptions.h"
#include "app/Script.h"

#include "engine/store/Store.h"
#include "game/content/Content.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace engine {
class Platform;
class Scene;
} // namespace engine

namespace app {

class Trace;

// The steps every run of the game takes, headless or in the window, so that both start, end
// and report the same way.
namespace run {

// The options' script, read and checked against the game's operations before anything runs
// (none when no script is given); nothing, with the reason on `err`, when it cannot be played.
std::optional<std::vector<ScriptCommand>> LoadScript(const AppOptions& options, std::ostream& err);

// The options' seed, or a fresh one.
std::uint64_t Seed(const AppOptions& options);

// Sets the game up on a scene whose platform is already made (game::SetUpScene) with the saved
// progress of the options' save folder, or `progress` when given (a replay's). Throws
// game::ContentError when the content cannot be built.
void SetUpGame(engine::Scene& scene, const AppOptions& options, const game::Content& content,
               std::uint64_t seed, std::unique_ptr<engine::Store> progress = nullptr);

// Frames until the frames' clock reaches that many seconds since the start, or the player
// quits: whole frames when they have a fixed step (the steps' sum drifts from the count by
// rounding), else the real time the scene has run.
void PlayFor(engine::Platform& platform, double seconds);

// Writes out whatever the game left unflushed and ends the trace with its "end" line. Returns
// whether the progress was written.
bool Finish(engine::Scene& scene, Trace& trace, const char* reason, long long frames,
            std::uint64_t seed);

// False when the progress lives in memory only (the save file could not be used).
bool Persistent(engine::Scene& scene);

// The one line a run ends with: "skyhop: 600 frames, 10.000 game seconds, seed 42, save folder
// DIR", with " (not kept)" when the progress was in memory only.
void Summary(std::ostream& out, engine::Scene& scene, long long frames, std::uint64_t seed,
             const std::filesystem::path& saveDir);

} // namespace run
} // namespace app
