#pragma once

#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::testing_log {

// Catches what reaches the log while it lives, and puts the sink and threshold back after.
class LogCatch {
public:
    LogCatch() : threshold_(Log::threshold()) {
        previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
            lines.emplace_back(level, std::string(line));
        });
    }
    ~LogCatch() {
        Log::SetSink(std::move(previous_));
        Log::SetThreshold(threshold_);
    }
    LogCatch(const LogCatch&) = delete;
    LogCatch& operator=(const LogCatch&) = delete;

    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    Log::Sink previous_;
    LogLevel threshold_;
};

} // namespace engine::testing_log
