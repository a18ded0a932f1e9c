/*
 * Checks that the installed log puts the app's name before each line and drops what is below the
 * threshold.
 */
#include "app/AppLog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace {

using engine::Log;
using engine::LogLevel;

TEST(AppLog, WritesEachLineUnderTheAppsNameAboveItsThreshold) {
    const LogLevel threshold = Log::threshold();
    // SetSink hands back the previous sink. It is restored below together with the threshold,
    // because Log's state is shared by the whole process and would carry over into other tests.
    Log::Sink before = Log::SetSink(nullptr);
    std::ostringstream out;
    app::InstallLog(out, LogLevel::Warning);
    Log::Warning("no sound (no device); running silent");
    Log::Info("not shown");
    Log::Error("no text: SDL_ttf did not start (x)");
    Log::SetSink(std::move(before));
    Log::SetThreshold(threshold);
    EXPECT_EQ(out.str(), "skyhop: no sound (no device); running silent\n"
                         "skyhop: no text: SDL_ttf did not start (x)\n");
}

} // namespace
