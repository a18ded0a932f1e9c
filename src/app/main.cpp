#include "app/AppLog.h"
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/WindowRun.h"

#include "engine/core/Log.h"

#include <iostream>
#include <new>

namespace {

int Play(int argc, char** argv) {
    app::AppOptions options;
    if (const auto status = app::ParseCommandLine(argc, argv, options))
        return *status;
    // The bot and replays are headless by nature: they run exact frames, as fast as they go.
    const bool headless = options.headless || options.bot || !options.replayFile.empty();
    if (!headless)
        if (const auto status = app::WindowRun(options).Run(std::cout, std::cerr))
            return *status;
    // Without a display the game still runs, headless: `make play` works on any machine.
    return app::HeadlessRun(options).Run(std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    app::InstallLog(std::cerr);
    // Every input has a size cap; should memory still run out, say so rather than abort.
    try {
        return Play(argc, argv);
    } catch (const std::bad_alloc&) {
        engine::Log::Error("out of memory: the run stopped (what was flushed before is kept)");
    }
    return 1;
}
