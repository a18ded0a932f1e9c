// Writing the saved progress to its file: one key, and the keys a won level writes, each flush a
// durable SQLite transaction on the file system the save folder is on (not a RAM disk: a flush
// costs what the disk's sync costs).
//
// The folder is SKYHOP_BENCH_SAVE_DIR when set, else a fresh folder beside the player's own
// save folder (engine::DefaultSaveDir), removed afterwards. Every flush is timed on its own:
// the counters give the median and the p99 of single flushes, not of repetition means.
#include "engine/platform/SaveDir.h"
#include "engine/store/Store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

std::filesystem::path BenchFolder(const std::string& name) {
    const char* asked = std::getenv("SKYHOP_BENCH_SAVE_DIR");
    const std::filesystem::path base =
        asked && *asked ? std::filesystem::path(asked) : DefaultSaveDir("skyhop").parent_path();
    return base / ("skyhop-save-flush-bench-" + name);
}

// One store on a fresh file, with the progress a player some levels in has.
struct Save {
    explicit Save(const std::string& name) : folder(BenchFolder(name)) {
        std::filesystem::remove_all(folder);
        store = Store::Open(Store::FileIn(folder));
        store->SetInt("LevelNow", 12);
        store->SetInt("MyKey", 5);
        store->SetFloat("TotalScore", 18250);
        store->SetInt("IndexClothes", 2);
        store->SetInt("ShowGuide", 1);
        store->SetInt("AudioGame", 1);
        store->SetString("OldMap", "3;1;4;1;5");
        store->Flush();
    }
    ~Save() {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::unique_ptr<Store> store;
};

void Report(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double fraction) {
        const auto i = static_cast<std::size_t>(fraction * static_cast<double>(seconds.size()));
        return seconds[std::min(i, seconds.size() - 1)] * 1e6;
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = seconds.back() * 1e6;
}

// A key picked up mid-level and kept at once.
void BM_FlushOneKey(benchmark::State& state) {
    Save save("one");
    if (!save.store->IsPersistent() || save.store->CannotSave()) {
        state.SkipWithError("the save folder cannot be written");
        return;
    }
    std::vector<double> seconds;
    int keys = 5;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        save.store->SetInt("MyKey", ++keys);
        const bool ok = save.store->Flush();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("flush failed");
            return;
        }
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    Report(state, seconds);
}
BENCHMARK(BM_FlushOneKey)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

// A won level as the game writes it: the score and the old map gone at the score box, the
// level on Play, the next map once built; three flushes, timed together.
void BM_FlushLevelEnd(benchmark::State& state) {
    Save save("level");
    if (!save.store->IsPersistent() || save.store->CannotSave()) {
        state.SkipWithError("the save folder cannot be written");
        return;
    }
    std::vector<double> seconds;
    int level = 12;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Store& s = *save.store;
        s.DeleteKey("OldMap");
        s.SetFloat("TotalScore", static_cast<float>(18250 + level));
        bool ok = s.Flush();
        s.SetInt("LevelNow", ++level);
        ok &= s.Flush();
        s.SetString("OldMap", std::to_string(level % 5) + ";1;4;1;5");
        ok &= s.Flush();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("flush failed");
            return;
        }
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    Report(state, seconds);
}
BENCHMARK(BM_FlushLevelEnd)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

} // namespace
