#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// How much a message matters; a threshold lets through its own level and the ones above it.
enum class LogLevel { Error, Warning, Info, Debug };

// The one place the engine reports what went wrong without stopping (missing art, no sound
// device, an unreadable font). The engine writes bare lines; whoever runs it decides where they
// go and how they look (the app prefixes its name), so the engine never names the app. Until a
// sink is set, lines go to stderr as they are. Safe to write from any thread: one line at a time
// reaches the sink.
class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view line)>;

    // Returns the sink it replaces, so that a test can put it back. A null sink drops every line.
    static Sink SetSink(Sink sink);
    // Lines less important than this are dropped before they are formatted (LogLine) or sent.
    static void SetThreshold(LogLevel threshold);
    static LogLevel threshold();
    static bool Enabled(LogLevel level);

    static void Write(LogLevel level, std::string_view line);
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
};

// A line built with <<, written to the log when it goes out of scope:
//   LogLine(LogLevel::Warning) << "sprite '" << id << "': no art";
class LogLine {
public:
    explicit LogLine(LogLevel level) : level_(level), enabled_(Log::Enabled(level)) {}
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    template <typename T> LogLine& operator<<(const T& value) {
        if (enabled_)
            text_ << value;
        return *this;
    }

private:
    LogLevel level_;
    bool enabled_;
    std::ostringstream text_;
};

} // namespace engine
