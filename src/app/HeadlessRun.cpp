/*
 * Carries out one headless run from start to exit status. Inputs are read and cross-checked first,
 * then the outputs are opened, the checksum is compared and the game is built; a failure up to
 * there returns kBadInput before a frame has run. After that the recorder, the invariant checks
 * and the bot are attached, PlayFrames runs the frames in one of four ways, and its Ending
 * supplies the reason for the trace and the status. From then on problems are collected rather
 * than returned at once, so the closing steps all take place.
 */
#include "app/HeadlessRun.h"

#include "app/BotRun.h"
#include "app/ContentChecksum.h"
#include "app/GameRun.h"
#include "app/HeadlessGame.h"
#include "app/Invariants.h"
#include "app/OutputFile.h"
#include "app/RecordedProgress.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "app/RunRecorder.h"
#include "app/RunStop.h"
#include "app/Script.h"

#include "engine/core/Operations.h"
#include "game/GameOperations.h"
#include "game/content/Content.h"

#include <memory>
#include <optional>
#include <vector>

namespace app {

// Statuses from a RunStop are returned by Run unchanged, so the constants in its interface must
// equal the ones the tools use.
static_assert(HeadlessRun::kInvariantBroken == Invariants::kBroken);
static_assert(HeadlessRun::kSoftLocked == BotRun::kSoftLocked);

namespace {

// What the command line asked to run, read and checked before anything else.
struct Inputs {
    std::vector<ScriptCommand> script;
    // Empty unless --replay was given; later steps test this rather than the option.
    std::optional<Recording> replay;
};

bool ReadInputs(const AppOptions& options, Inputs& inputs, std::ostream& err) {
    auto script = run::LoadScript(options, err);
    if (!script)
        return false;
    inputs.script = std::move(*script);
    try {
        if (!options.replayFile.empty()) {
            // A recording may only name operations that the game's scene will answer.
            engine::Operations operations;
            game::RegisterGameOperations(operations);
            inputs.replay = LoadRecording(options.replayFile, [&](const std::string& name) {
                return operations.Knows(name);
            });
        }
    } catch (const RecordingError& e) {
        err << "skyhop: " << e.what() << "\n";
        return false;
    }
    // Repeating the recorded seed is fine. A different one is refused, because MakeGame uses the
    // recording's seed and would otherwise drop the request silently.
    if (inputs.replay && options.seed && *options.seed != inputs.replay->header.seed) {
        err << "skyhop: " << options.replayFile.string() << ": recorded with seed "
            << inputs.replay->header.seed << ", but --seed asks for " << *options.seed << "\n";
        return false;
    }
    return true;
}

// The content's checksum, when a recording needs it; a replay's must match its own.
bool Checksum(const AppOptions& options, const Inputs& inputs, std::string& checksum,
              std::ostream& err) {
    // Skips reading the whole content folder when nothing needs the checksum, which then stays
    // empty.
    if (options.recordFile.empty() && !inputs.replay)
        return true;
    try {
        checksum = ContentChecksum(ContentDirOf(options));
    } catch (const ChecksumError& e) {
        err << "skyhop: " << e.what() << "\n";
        return false;
    }
    if (inputs.replay && inputs.replay->header.content != checksum) {
        err << "skyhop: " << options.replayFile.string() << ": recorded on content "
            << inputs.replay->header.content << ", but the content of "
            << ContentDirOf(options).string() << " has checksum " << checksum << "\n";
        return false;
    }
    return true;
}

// Takes the options by value: a replay overwrites the seed and the advert mode in this copy, while
// the caller's options keep what the user typed.
std::unique_ptr<HeadlessGame> MakeGame(AppOptions options, const Inputs& inputs,
                                       std::ostream* trace) {
    const game::Content content = HeadlessGame::LoadContent(options);
    HeadlessGame::Start start;
    if (inputs.replay) {
        const Recording::Header& h = inputs.replay->header;
        options.seed = h.seed;
        options.ads = h.ads;
        // A store handed over here keeps SetUpGame from opening the one in the save folder, so a
        // replay starts from its recorded progress.
        start.store = ProgressStore(h.progress);
        start.screenWidth = h.screenWidth;
        start.screenHeight = h.screenHeight;
    }
    return std::make_unique<HeadlessGame>(options, content, trace, std::move(start));
}

// How the frames ended: the reason for the trace's end line and the exit status.
struct Ending {
    std::string reason;
    // Endings that name only a reason count as finished; a RunStop brings its own status.
    int status = HeadlessRun::kFinished;
};

// The first match decides: bot, replay, plain seconds, then script. The command line already
// refuses the first two together, or either with a script.
Ending PlayFrames(HeadlessGame& game, const AppOptions& options, const Inputs& inputs, BotRun* bot,
                  std::ostream& err) {
    try {
        if (bot) {
            bot->Run();
            return {"levels"};
        }
        if (inputs.replay)
            return {Replay(game, *inputs.replay).Play()};
        if (options.scriptFile.empty()) {
            // Without a script --seconds is how long to play, with a default when it is missing.
            run::PlayFor(game.platform(), options.seconds.value_or(AppOptions::kDefaultSeconds));
            return {"seconds"};
        }
        // With a script --seconds is only an upper limit, and without it the script runs uncapped.
        std::optional<long long> cap;
        if (options.seconds)
            cap = engine::HeadlessPlatform::FramesFor(*options.seconds);
        // Keeps apart a script that was cut off at the limit and one that got to its end.
        return {game.Play(inputs.script, cap) == ScriptRunner::End::Cap ? "cap" : "script"};
    } catch (const RunStop& stop) {
        // A stop thrown during a frame becomes an ordinary ending, so the trace and the recording
        // are still closed with its reason.
        err << "skyhop: " << stop.what() << "\n";
        return {stop.reason(), stop.status()};
    }
}

} // namespace

int HeadlessRun::Run(std::ostream& out, std::ostream& err) {
    Inputs inputs;
    if (!ReadInputs(options_, inputs, err))
        return kBadInput;
    // Declared before the game, which writes to the trace stream, so that they are destroyed after
    // it.
    OutputFile traceOutput;
    OutputFile recordOutput;
    if (!traceOutput.Open(options_.traceFile, "trace", out, err, options_.saveDir) ||
        !recordOutput.Open(options_.recordFile, "recording", out, err, options_.saveDir))
        return kBadInput;
    std::string checksum;
    if (!Checksum(options_, inputs, checksum, err))
        return kBadInput;

    // The content is checked before the save folder is touched: bad content changes nothing.
    std::unique_ptr<HeadlessGame> game;
    try {
        game = MakeGame(options_, inputs, traceOutput.stream());
    } catch (const game::ContentError& e) {
        err << "skyhop: " << e.what() << "\n";
        return kBadInput;
    }
    // The recorder, the checks and the bot are attached before the first frame, so none of them
    // misses one. The recorder and the bot are given the game itself and are declared after it, so
    // they go first.
    std::optional<RunRecorder> recorder;
    if (recordOutput.stream())
        recorder.emplace(*game, *recordOutput.stream(), checksum);
    if (options_.check)
        Invariants::Watch(game->scene(), game->trace());
    std::optional<BotRun> bot;
    if (options_.bot)
        bot.emplace(*game, options_.levels.value_or(BotRun::kDefaultLevels), options_.skill);

    const Ending ending = PlayFrames(*game, options_, inputs, bot ? &*bot : nullptr, err);
    if (recorder)
        recorder->End(ending.reason);
    const bool saved = game->Finish(ending.reason.c_str());
    // Asked only after Finish, which writes the last line and flushes; an earlier answer could
    // miss a failure there.
    const bool traced = game->trace().good();
    if (!traced)
        err << "skyhop: the trace could not be written in full to " << options_.traceFile.string()
            << "\n";
    const bool recorded = !recorder || recorder->good();
    if (!recorded)
        err << "skyhop: the recording could not be written in full to "
            << options_.recordFile.string() << "\n";

    // The bot's figures are the one thing on standard output; the line for people goes aside.
    std::ostream& summary = traceOutput.toOut(out) ? err : out;
    bool summarized = true;
    if (bot) {
        // Flushed at once so that the stream's state shows whether the text was really written.
        summary << bot->Summary(ending.reason).dump() << "\n" << std::flush;
        summarized = summary.good();
        if (!summarized)
            err << "skyhop: the bot's summary could not be written\n";
    }
    // For a bot run this line goes to the error stream, which leaves the JSON alone on its output.
    run::Summary(bot ? err : summary, game->scene(), game->frames(), game->seed(),
                 inputs.replay ? std::filesystem::path("(a replay's own, in memory)")
                               : options_.saveDir);
    // The way the run ended outranks a failed write: a broken invariant still exits with 3 when
    // the progress could not be saved either.
    if (ending.status != kFinished)
        return ending.status;
    return saved && traced && recorded && summarized ? kFinished : kNotSaved;
}

} // namespace app
