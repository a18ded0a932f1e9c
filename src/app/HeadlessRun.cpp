#include "app/HeadlessRun.h"

#include "app/HeadlessGame.h"
#include "app/Script.h"

#include "engine/core/Operations.h"
#include "game/GameOperations.h"
#include "game/content/Content.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <memory>
#include <vector>

namespace app {

namespace {

bool Registered(const std::string& name) {
    return engine::Operations::Global().Knows(name);
}

// The trace's stream: none, standard output, or a file opened before the run so that a bad
// path stops it at once.
class TraceOutput {
public:
    bool Open(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
        if (file.empty())
            return true;
        if (file == "-") {
            stream_ = &out;
            return true;
        }
        file_.open(file, std::ios::out | std::ios::trunc);
        if (!file_) {
            err << "skyhop: cannot write the trace to " << file.string() << ": "
                << std::strerror(errno) << "\n";
            return false;
        }
        stream_ = &file_;
        return true;
    }
    std::ostream* stream() const { return stream_; }
    bool toOut(const std::ostream& out) const { return stream_ == &out; }

private:
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
};

} // namespace

int HeadlessRun::Run(std::ostream& out, std::ostream& err) {
    // Before the script is read: it may only name operations that exist.
    game::RegisterGameOperations();
    std::vector<ScriptCommand> script;
    if (!options_.scriptFile.empty()) {
        try {
            script = LoadScript(options_.scriptFile, Registered);
        } catch (const ScriptError& e) {
            err << "skyhop: " << e.what() << "\n";
            return kBadInput;
        }
    }
    TraceOutput traceOutput;
    if (!traceOutput.Open(options_.traceFile, out, err))
        return kBadInput;

    // The content is checked before the save folder is touched: bad content changes nothing.
    std::unique_ptr<HeadlessGame> game;
    try {
        const game::Content content = HeadlessGame::LoadContent(options_);
        game = std::make_unique<HeadlessGame>(options_, content, traceOutput.stream());
    } catch (const game::ContentError& e) {
        err << "skyhop: " << e.what() << "\n";
        return kBadInput;
    }

    const char* reason = "seconds";
    if (options_.scriptFile.empty()) {
        game->RunFor(options_.seconds.value_or(AppOptions::kDefaultSeconds));
    } else {
        std::optional<long long> cap;
        if (options_.seconds)
            cap = engine::HeadlessPlatform::FramesFor(*options_.seconds);
        reason = game->Play(script, cap) == ScriptRunner::End::Cap ? "cap" : "script";
    }
    const bool saved = game->Finish(reason);
    const bool traced = game->trace().good();
    if (!traced)
        err << "skyhop: the trace could not be written in full to " << options_.traceFile.string()
            << "\n";

    std::ostream& summary = traceOutput.toOut(out) ? err : out;
    summary << "skyhop: " << game->platform().framesRun() << " frames, " << std::fixed
            << std::setprecision(3) << game->scene().time.time() << " game seconds, seed "
            << game->seed() << ", save folder " << options_.saveDir.string()
            << (game->persistent() ? "" : " (not kept)") << "\n";
    return saved && traced ? kFinished : kNotSaved;
}

} // namespace app
