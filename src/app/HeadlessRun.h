#pragma once

#include "AppOptions.h"

#include <ostream>

// One run of the game without a window: a scene on the headless platform, the saved progress
// opened in the save folder, the asked number of seconds in exact frames, then a one-line
// summary.
class HeadlessRun {
public:
    explicit HeadlessRun(AppOptions options) : options_(std::move(options)) {}

    // Returns the exit status.
    int Run(std::ostream& out);

private:
    AppOptions options_;
};
