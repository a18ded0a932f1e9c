#pragma once

#include "app/Bot.h"
#include "app/Skill.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

class HeadlessGame;

// The bot's run: its frames as fast as they go (exact 1/60 s steps, no pacing), each timed, and
// the figures of the summary that `--bot` prints.
class BotRun {
public:
    static constexpr int kDefaultLevels = 10;
    static constexpr int kSoftLocked = 4;

    // The bot's own dice are seeded from the game's seed, so a run plays the same again.
    BotRun(HeadlessGame& game, int levels, Skill skill = Skill::Expert);

    // Plays until the bot is done. A soft-lock writes a "softlock" line to the trace and throws
    // RunStop with status kSoftLocked; a RunStop from the frame (a broken invariant) passes
    // through. Either way the figures so far stay readable.
    void Run();

    // {levelsWon, levelsLost, continues, frames, gameSeconds, wallSeconds, framesPerWallSecond,
    //  frameTimeUs {median, p99, max}, peakLiveObjects, peakTweens, seed, end, skill,
    //  perLevel [{level, won, lost}]}. `end` is how the run ended: "levels", or the reason of
    // the RunStop that ended it.
    nlohmann::ordered_json Summary(const std::string& end) const;

    const Bot& bot() const { return bot_; }

private:
    void Frame();
    [[noreturn]] void SoftLock();

    HeadlessGame& game_;
    Bot bot_;
    // The median and p99 are of the latest kTimedFrames frames (about 28 minutes of play); the
    // slowest is of them all.
    static constexpr std::size_t kTimedFrames = 100000;
    std::vector<float> frameMicros_;
    float slowestMicros_ = 0;
    double wallSeconds_ = 0;
    std::size_t peakObjects_ = 0;
    std::size_t peakTweens_ = 0;
};

} // namespace app
