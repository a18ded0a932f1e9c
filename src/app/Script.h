#pragma once

#include "app/ObjectPattern.h"

#include "engine/core/Math.h"
#include "engine/core/Operations.h"
#include "engine/input/Key.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One line of a script, checked and ready to run. Only the fields of its kind are set.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Press, Move, Release, Key, Click, Call, Until, Dump };

    static constexpr double kDefaultUntilSeconds = 60;

    Kind kind = Kind::Dump;
    int line = 0;
    // The command as written, without comment or surrounding blanks: what the trace shows.
    std::string text;
    double seconds = 0;     // wait; until: the most it waits
    engine::Vec2 point{};   // tap, press, move, release: screen pixels, origin top left
    engine::Key key{};      // key
    std::string operation;  // click, call
    engine::OpArg argument; // call
    std::string event;      // until: the "ev" it waits for
    // until EVENT=VALUE: a field of the event must hold this value.
    std::optional<std::string> value;
    // dump: the objects it describes besides the hub's state.
    std::vector<ObjectPattern> objects;
};

// A line the runner cannot run. The message starts with "<source>:<line>: " (just "<source>: "
// when the script as a whole cannot be read; line() is then 0).
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& source, int line, const std::string& what);
    int line() const { return line_; }

private:
    int line_;
};

// Whether an operation of that name is registered anywhere, so that a misspelt name stops the
// script before the run instead of halfway through it.
using KnownOperation = std::function<bool(const std::string&)>;

// Checks every line first: the whole script is returned, or nothing runs. `source` names the
// script in messages.
std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& source,
                                       const KnownOperation& known);
// The same for a file; a file that cannot be read is a ScriptError on line 0.
std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file,
                                      const KnownOperation& known);

} // namespace app
