#pragma once

#include "app/AppOptions.h"
#include "app/OutputFile.h"
#include "app/RunRecorder.h"
#include "app/Script.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

class WindowGame;

// One run of the game in a window: the script, content and sound bank read and checked before
// the window opens, the scene built on the saved progress of the save folder, then play until
// the player quits (or the script, or the asked seconds), the screenshot when one is asked
// for, and the same one-line summary as a headless run.
class WindowRun {
public:
    explicit WindowRun(AppOptions options);
    ~WindowRun();

    // Returns the exit status (HeadlessRun's), or nothing when no window can be opened: the
    // reason is then on `err` and the caller runs headless instead. Without a window there is
    // no screenshot, so a run that asks for one fails instead (status 1).
    std::optional<int> Run(std::ostream& out, std::ostream& err);

private:
    // Reads and checks the content and sound bank, then opens the window. False when it did
    // not: `status` then holds the exit status, or nothing when there is no display.
    bool Open(std::ostream* trace, std::ostream& err, std::optional<int>& status);
    // Plays what the options ask for; returns the reason the run ended, for the trace.
    const char* Play(const std::vector<ScriptCommand>& script);
    // Plays, with --check stopping at the first broken invariant: then `status` is set to its
    // exit status.
    std::string PlayChecked(const std::vector<ScriptCommand>& script, std::ostream& err,
                            int& status);
    // Writes the screenshot; false, with the reason on `err`, when it cannot.
    bool Shoot(std::ostream& err);

    // Starts recording when --record asks for it; false, with the reason on `err`, when the
    // content's checksum cannot be worked out.
    bool StartRecording(std::ostream& err);

    AppOptions options_;
    // Before the game, so that the game's trace and recording never outlive their streams.
    OutputFile traceOutput_;
    OutputFile recordOutput_;
    std::unique_ptr<WindowGame> game_;
    std::unique_ptr<RunRecorder> recorder_;
};

} // namespace app
