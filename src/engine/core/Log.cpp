/*
 * Passes log lines at or above the threshold to one shared sink, which is called under a mutex.
 * LogLine's destructor sends its finished text through the same path.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

void ToStderr(LogLevel, std::string_view line) {
    std::cerr << line << '\n';
}

struct State {
    std::mutex mutex;
    Log::Sink sink = ToStderr;
    std::atomic<LogLevel> threshold = LogLevel::Info;
};

State& TheLog() {
    // Built on first use, so other static initialisers can log before main.
    static State state;
    return state;
}

} // namespace

Log::Sink Log::SetSink(Sink sink) {
    State& log = TheLog();
    const std::lock_guard lock(log.mutex);
    std::swap(log.sink, sink);
    return sink;
}

void Log::SetThreshold(LogLevel threshold) {
    TheLog().threshold = threshold;
}

LogLevel Log::threshold() {
    return TheLog().threshold;
}

bool Log::Enabled(LogLevel level) {
    // Smaller values matter more: with the threshold at Info (2), Warning (1) passes and Debug (3)
    // does not.
    return level <= TheLog().threshold;
}

void Log::Write(LogLevel level, std::string_view line) {
    if (!Enabled(level))
        return;
    State& log = TheLog();
    // Held while the sink writes, so that lines from two threads never interleave.
    const std::lock_guard lock(log.mutex);
    if (log.sink)
        log.sink(level, line);
}

LogLine::~LogLine() {
    if (enabled_)
        Log::Write(level_, text_.str());
}

} // namespace engine
