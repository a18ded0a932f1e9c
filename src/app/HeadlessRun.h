#pragma once

#include "app/AppOptions.h"

#include <ostream>

namespace app {

// One run of the game without a window: the content loaded and checked, the scene built on the
// headless platform with the saved progress of the save folder, then the script, the bot, a
// replay or the asked number of seconds in exact frames, and a summary. It may record the run
// (--record) and check the game's invariants after every frame (--check).
class HeadlessRun {
public:
    static constexpr int kFinished = 0;
    static constexpr int kNotSaved = 1;
    static constexpr int kBadInput = 2;
    static constexpr int kInvariantBroken = 3;
    static constexpr int kSoftLocked = 4;

    explicit HeadlessRun(AppOptions options) : options_(std::move(options)) {}

    // Returns the exit status. The summary goes to `out` (to `err` when the trace does), and
    // what went wrong to `err`.
    int Run(std::ostream& out, std::ostream& err);

private:
    AppOptions options_;
};

} // namespace app
