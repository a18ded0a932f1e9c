// The bot playing the shipped content, game logic only: no trace, no recording, no checks, and
// the saved progress in memory, so that a frame costs what the game costs. One iteration is one
// frame, with the bot's look at the scene before it; the game plays on from level to level
// across iterations.
#include "app/Bot.h"
#include "app/HeadlessGame.h"

#include "engine/store/Store.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEndlessLevels = 1000000;

std::unique_ptr<app::HeadlessGame> ShippedGame(std::uint64_t seed) {
    app::AppOptions options;
    options.seed = seed;
    app::HeadlessGame::Start start;
    start.store = engine::Store::OpenInMemory();
    return std::make_unique<app::HeadlessGame>(options, app::HeadlessGame::LoadContent(options),
                                               nullptr, std::move(start));
}

void BM_BotFrame(benchmark::State& state) {
    auto game = ShippedGame(3);
    app::Bot bot(game->scene(), kEndlessLevels);
    for (auto _ : state) {
        bot.Step();
        if (bot.softLocked()) {
            state.SkipWithError("the bot is stuck");
            break;
        }
        game->RunFrame();
    }
    const app::Bot::Counts& counts = bot.counts();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["levels"] = counts.levelsWon + counts.levelsLost;
}
// Enough frames for several levels, with their builds, wins and score screens.
BENCHMARK(BM_BotFrame)->Iterations(60000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
