#pragma once

#include "app/Script.h"

#include "engine/ads/RewardedVideo.h"
#include "engine/input/InputEvent.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// One value of the saved progress a recorded run started from.
struct ProgressEntry {
    std::string key;
    std::variant<int, float, std::string> value;
    friend bool operator==(const ProgressEntry&, const ProgressEntry&) = default;
};

// A run as a recording holds it (the file format is in docs/runner.md): what it started from,
// then everything that reached the game, in order, so that a replay gives the same run.
struct Recording {
    static constexpr int kVersion = 1;

    struct Header {
        std::uint64_t seed = 0;
        // ContentChecksum of the content it was recorded on.
        std::string content;
        int screenWidth = 640;
        int screenHeight = 960;
        // Written only when not the default, so older recordings read as they were.
        engine::AdsMode ads = engine::AdsMode::Ok;
        std::vector<ProgressEntry> progress;
    };

    // One record of the body. `line` is its line in the file, for messages.
    struct Entry {
        enum class Kind { Frames, Script, Note };
        Kind kind = Kind::Frames;
        int line = 0;
        // Frames: `count` frames of `step` seconds; the first gets the input `events`, the
        // others none.
        long long count = 1;
        double step = 0;
        std::vector<engine::InputEvent> events;
        // Script: a command of the recorded run's script, as it started.
        ScriptCommand command;
        // Note: a trace line of the runner's own, written again as it was.
        std::string event;
        nlohmann::json fields;
    };

    Header header;
    std::vector<Entry> entries;
    // How the recorded run ended (the reason of its trace's "end" line) and its frames.
    std::string endReason;
    long long frames = 0;
};

// A recording that cannot be played. The message starts with "<source>:<line>: " (just
// "<source>: " when the file cannot be read at all; line() is then 0).
class RecordingError : public std::runtime_error {
public:
    RecordingError(const std::string& source, int line, const std::string& what);
    int line() const { return line_; }

private:
    int line_;
};

// The words of the format, shared by the writer and the reader.
namespace recording {
inline constexpr std::string_view kMagic = "skyhop-recording";
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 16384;
inline constexpr double kMaxStep = 3600;
inline constexpr long long kMaxIdle = 1000000000;
// The frames of a whole recording: a year at 60 Hz, far below where a count could overflow.
inline constexpr long long kMaxFrames = 60LL * 3600 * 24 * 366;
std::string_view EventWord(engine::InputEvent::Type type);
std::optional<engine::InputEvent::Type> EventFromWord(std::string_view word);
} // namespace recording

// Reads and checks a whole recording. Strict: every fault, including a record after the end
// line or a missing end line, is a RecordingError naming the source, the line and what was
// expected. `known` checks the operations of its script commands, as for a script.
Recording ParseRecording(std::string_view text, const std::string& source,
                         const KnownOperation& known);
// The same for a file; a file that cannot be read is a RecordingError on line 0.
Recording LoadRecording(const std::filesystem::path& file, const KnownOperation& known);

} // namespace app
