/*
 * Drives a game with the bot until the bot has finished its levels, timing each frame, and turns
 * the figures into a JSON summary. The loop alternates between the bot, which queues input from
 * the scene as it stands, and one game frame, which consumes it. Frame times and peaks gather in
 * members as the frames go by, so the summary can be built after a normal end or after an
 * exception.
 */
#include "app/BotRun.h"

#include "app/HeadlessGame.h"
#include "app/RunStop.h"
#include "app/ScriptRunner.h"

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The value below which that share of the sorted figures lie.
float Percentile(const std::vector<float>& sorted, double share) {
    // Needed before the clamp below, whose bounds would be reversed (1 above 0) for an empty list.
    if (sorted.empty())
        return 0;
    // Nearest rank, counted from 1: for a share of 0.5, five figures give ceil(2.5) = 3, the
    // third; four give 2, the lower of the middle pair, with no averaging.
    const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(at, 1, sorted.size()) - 1];
}

// To `per` parts of a unit: divided last, so that 0.017 prints as 0.017.
double Rounded(double value, double per) {
    return std::round(value * per) / per;
}

} // namespace

BotRun::BotRun(HeadlessGame& game, int levels, Skill skill)
    : game_(game), bot_(game.scene(), levels, BotSkill(skill, game.seed())) {}

void BotRun::Run() {
    const Clock::time_point start = Clock::now();
    try {
        for (;;) {
            // Step comes first because it both reads the result of the last frame and queues input
            // for the next; the two checks then act on that fresh reading before another frame is
            // spent.
            bot_.Step();
            if (bot_.done())
                break;
            if (bot_.softLocked())
                SoftLock();
            Frame();
        }
    } catch (...) {
        // The wall time is set on this path too, since Summary divides the frame count by it.
        wallSeconds_ = SecondsSince(start);
        throw;
    }
    wallSeconds_ = SecondsSince(start);
}

void BotRun::Frame() {
    const engine::Platform& platform = game_.platform();
    const double start = platform.Now();
    game_.RunFrame();
    const auto micros = static_cast<float>((platform.Now() - start) * 1e6);
    // Kept apart from the samples because their slots get overwritten.
    slowestMicros_ = std::max(slowestMicros_, micros);
    // The latest frames only, so that a bot run of any length holds the same memory.
    if (frameMicros_.size() < kTimedFrames)
        frameMicros_.push_back(micros);
    else
        frameMicros_[static_cast<std::size_t>(game_.frames()) % kTimedFrames] = micros;
    // Sampled once the frame is over, so a peak that rises and falls within one frame is not
    // counted.
    engine::Scene& scene = game_.scene();
    peakObjects_ = std::max(peakObjects_, scene.liveObjects());
    if (const auto* tweens = scene.FindSystem<engine::Tweens>())
        peakTweens_ = std::max(peakTweens_, tweens->liveCount());
}

void BotRun::SoftLock() {
    // Values absent from the dump fall back to -1 and an empty list, so the trace line can still
    // be written before the throw.
    const nlohmann::json state = ScriptRunner::DumpFields(game_.scene());
    game_.trace().Record("softlock", {{"seconds", Bot::kSoftLockFrames / 60},
                                      {"levelNow", state.value("levelNow", -1)},
                                      {"boxes", state.value("boxes", nlohmann::json::array())}});
    throw RunStop("softlock", kSoftLocked,
                  "soft-lock: the level neither ended nor offered a choice in " +
                      std::to_string(Bot::kSoftLockFrames / 60) + " s of game time");
}

nlohmann::ordered_json BotRun::Summary(const std::string& end) const {
    // Sorts a copy: the member stays in slot order for further frames.
    std::vector<float> sorted = frameMicros_;
    std::sort(sorted.begin(), sorted.end());
    const long long frames = game_.frames();
    const Bot::Counts& counts = bot_.counts();
    nlohmann::ordered_json summary;
    summary["levelsWon"] = counts.levelsWon;
    summary["levelsLost"] = counts.levelsLost;
    summary["continues"] = counts.continues;
    summary["frames"] = frames;
    summary["gameSeconds"] = Rounded(game_.scene().time.time(), 1000);
    summary["wallSeconds"] = Rounded(wallSeconds_, 1000);
    // Zero until Run has ended, hence the guard against dividing by it.
    summary["framesPerWallSecond"] =
        wallSeconds_ > 0 ? std::round(static_cast<double>(frames) / wallSeconds_) : 0.0;
    summary["frameTimeUs"] = {{"median", Rounded(Percentile(sorted, 0.5), 10)},
                              {"p99", Rounded(Percentile(sorted, 0.99), 10)},
                              {"max", Rounded(slowestMicros_, 10)}};
    summary["peakLiveObjects"] = peakObjects_;
    summary["peakTweens"] = peakTweens_;
    summary["seed"] = game_.seed();
    summary["end"] = end;
    summary["skill"] = SkillName(bot_.skill().skill());
    summary["perLevel"] = nlohmann::ordered_json::array();
    for (const Bot::LevelCount& level : counts.perLevel)
        summary["perLevel"].push_back(
            {{"level", level.level}, {"won", level.won}, {"lost", level.lost}});
    return summary;
}

} // namespace app
