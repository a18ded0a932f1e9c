/*
 * Carries one windowed run from its options to an exit status. Run loads the script, opens the
 * output files, builds the game through Open, attaches the recorder, plays, and then closes
 * everything down while gathering what failed. Failures before play return at once, whereas a run
 * stopped during play still gets its trace, progress and summary written. An empty result is kept
 * for the one case where the caller should run headless instead.
 */
#include "app/WindowRun.h"

#include "app/ContentChecksum.h"
#include "app/GameRun.h"
#include "app/HeadlessGame.h"
#include "app/HeadlessRun.h"
#include "app/Invariants.h"
#include "app/OutputFile.h"
#include "app/RunStop.h"
#include "app/WindowGame.h"

#include "engine/anim/DataError.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/content/Content.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

namespace {

// Unset, empty and "0" mean no; any other value means yes, even "false".
bool EnvironmentAsks(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

// For bench/window-bench: when the first frame reached the screen, on the wall clock, so that
// the time from the process's launch can be worked out outside it.
void ReportFirstFrame(const engine::SdlPlatform& platform, std::ostream& err) {
    const auto at = platform.firstPresent();
    if (!at)
        return;
    const double seconds = std::chrono::duration<double>(at->time_since_epoch()).count();
    err << "skyhop: first frame presented at " << std::fixed << std::setprecision(6) << seconds
        << " s\n";
}

// For bench/window-bench: the work of a frame (events, update, draw, present), pacing left out.
void ReportFrameTimes(std::vector<double> times, std::ostream& err) {
    if (times.empty())
        return;
    // The first frame makes the art it shows: the worst of the others is the hitch in play.
    const double later =
        times.size() > 1 ? *std::max_element(times.begin() + 1, times.end()) * 1000 : 0.0;
    std::sort(times.begin(), times.end());
    // Picks a measured frame by rounding the position down, with no interpolation. For 200 frames
    // the median is times[99] (0.5 * 199 = 99.5) and p99 is times[197] (197.01), so the index
    // cannot pass the end. Seconds become milliseconds here.
    const auto at = [&](double fraction) {
        const auto index =
            static_cast<std::size_t>(fraction * static_cast<double>(times.size() - 1));
        return times[index] * 1000;
    };
    err << "skyhop: frame work over " << times.size() << " frames: median " << std::fixed
        << std::setprecision(3) << at(0.5) << " ms, p99 " << at(0.99) << " ms, max "
        << times.back() * 1000 << " ms, after the first frame " << later << " ms\n";
}

} // namespace

WindowRun::WindowRun(AppOptions options) : options_(std::move(options)) {}

// Defined here because the header only declares WindowGame, and unique_ptr needs the complete type
// to delete it.
WindowRun::~WindowRun() = default;

std::optional<int> WindowRun::Run(std::ostream& out, std::ostream& err) {
    const auto script = run::LoadScript(options_, err);
    if (!script)
        return HeadlessRun::kBadInput;
    // The files are opened before the window, so a path that cannot be written ends the run before
    // anything shows. If the trace fails, the recording is not opened.
    if (!traceOutput_.Open(options_.traceFile, "trace", out, err, options_.saveDir) ||
        !recordOutput_.Open(options_.recordFile, "recording", out, err, options_.saveDir))
        return HeadlessRun::kBadInput;
    std::optional<int> notOpened;
    // notOpened is still empty when there is no display, which tells the caller to run headless;
    // otherwise it holds the exit status.
    if (!Open(traceOutput_.stream(), err, notOpened))
        return notOpened;
    // Needs the platform, trace and seed of the game Open has just built, and must come before
    // play so that no frame is missed.
    if (!StartRecording(err))
        return HeadlessRun::kBadInput;

    int status = HeadlessRun::kFinished;
    // status stays kFinished unless a RunStop ends the play, so the steps below can tell an early
    // stop from a normal end.
    const std::string reason = PlayChecked(*script, err, status);
    if (EnvironmentAsks("SKYHOP_REPORT_FIRST_FRAME"))
        ReportFirstFrame(game_->platform(), err);
    if (EnvironmentAsks("SKYHOP_REPORT_FRAMES"))
        ReportFrameTimes(game_->platform().frameTimes(), err);
    // A run stopped early has no shot of the asked moment to take.
    const bool shot =
        options_.screenshotFile.empty() || status != HeadlessRun::kFinished || Shoot(err);

    if (recorder_)
        recorder_->End(reason);
    const bool saved = game_->Finish(reason.c_str());
    // Read after Finish, which writes the summary line, so that a failure in the last write counts
    // too.
    const bool traced = game_->trace().good();
    if (!traced)
        err << "skyhop: the trace could not be written in full to " << options_.traceFile.string()
            << "\n";
    // Having no recorder counts as success. As with the trace, the stream is judged only after
    // End.
    const bool recorded = !recorder_ || recorder_->good();
    if (!recorded)
        err << "skyhop: the recording could not be written in full to "
            << options_.recordFile.string() << "\n";
    // When the trace itself goes to `out`, the summary moves to `err` so as not to mix with the
    // trace's lines.
    run::Summary(traceOutput_.toOut(out) ? err : out, game_->scene(), game_->platform().framesRun(),
                 game_->seed(), options_.saveDir);
    // The status of an early stop outranks a failed write; the trace and recording failures have
    // already been reported on `err`.
    if (status != HeadlessRun::kFinished)
        return status;
    return saved && traced && recorded && shot ? HeadlessRun::kFinished : HeadlessRun::kNotSaved;
}

bool WindowRun::StartRecording(std::ostream& err) {
    // No stream means no recording was asked for: that is a success, and recorder_ stays null.
    if (!recordOutput_.stream())
        return true;
    std::string checksum;
    try {
        checksum = ContentChecksum(ContentDirOf(options_));
    } catch (const ChecksumError& e) {
        err << "skyhop: " << e.what() << "\n";
        return false;
    }
    recorder_ = std::make_unique<RunRecorder>(
        RunRecorder::Source{game_->platform(), game_->trace(), game_->seed()},
        *recordOutput_.stream(), checksum);
    return true;
}

bool WindowRun::Open(std::ostream* trace, std::ostream& err, std::optional<int>& status) {
    // Everything that can be wrong with the files is found before a window opens or the save
    // folder is touched.
    try {
        const game::Content content = HeadlessGame::LoadContent(options_);
        const WindowAssets assets = WindowAssets::For(options_.contentDir);
        engine::SdlPlatformOptions platform = WindowGame::PlatformOptions(
            options_, assets, WindowGame::LoadSounds(assets.soundBank, err));
        // The same variable is asked again at the end of Run, where the kept times are reported.
        platform.keepFrameTimes = EnvironmentAsks("SKYHOP_REPORT_FRAMES");
        game_ = std::make_unique<WindowGame>(options_, content, std::move(platform), trace);
        return true;
    } catch (const game::ContentError& e) {
        err << "skyhop: " << e.what() << "\n";
        status = HeadlessRun::kBadInput;
    } catch (const engine::DataError& e) {
        err << "skyhop: " << e.what() << "\n";
        status = HeadlessRun::kBadInput;
    } catch (const NoDisplay& e) {
        // Leaving status empty is what allows the headless fallback. A screenshot cannot be taken
        // that way, so that run gets a status and ends.
        if (options_.screenshotFile.empty()) {
            err << "skyhop: no display (" << e.what() << "); running headless\n";
            return false;
        }
        err << "skyhop: no display (" << e.what() << "); cannot take the screenshot\n";
        status = HeadlessRun::kNotSaved;
    }
    return false;
}

std::string WindowRun::PlayChecked(const std::vector<ScriptCommand>& script, std::ostream& err,
                                   int& status) {
    // Has to be in place before the first frame, or a break there would go unnoticed.
    if (options_.check)
        Invariants::Watch(game_->scene(), game_->trace());
    try {
        return Play(script);
    } catch (const RunStop& stop) {
        // Caught here rather than in Run's caller, so that Run goes on to finish the trace and
        // save. The reason is returned as a string, whose copy outlives the exception.
        err << "skyhop: " << stop.what() << "\n";
        status = stop.status();
        return stop.reason();
    }
}

// Tries the cases in order: a script, a screenshot at a given second, a number of seconds, then
// play until quit. The first that applies decides the reason.
const char* WindowRun::Play(const std::vector<ScriptCommand>& script) {
    const char* reason = "quit";
    if (!script.empty()) {
        std::optional<long long> cap;
        if (options_.seconds)
            cap = engine::HeadlessPlatform::FramesFor(*options_.seconds);
        // Any end but the cap reads as "script", a closed window included; WindowGame::Finish
        // turns that one into "quit" in the trace.
        reason = game_->Play(script, cap) == ScriptRunner::End::Cap ? "cap" : "script";
    }
    // A scripted shot is of the frame the run ends on, as a scripted run ends on its last
    // command or at --seconds, whichever comes first.
    if (!script.empty())
        return reason;
    // Without a script, options_.seconds is the moment of the shot and must be set.
    if (!options_.screenshotFile.empty()) {
        game_->PlayFor(*options_.seconds);
        return "screenshot";
    }
    if (options_.seconds) {
        game_->PlayFor(*options_.seconds);
        return "seconds";
    }
    game_->PlayUntilQuit();
    return reason;
}

bool WindowRun::Shoot(std::ostream& err) {
    const std::string file = options_.screenshotFile.string();
    // A frame other than the one asked for would pass for it.
    if (game_->platform().quitRequested()) {
        err << "skyhop: the window was closed before the screenshot's moment; nothing written to "
            << file << "\n";
        return false;
    }
    std::string error;
    if (game_->platform().SaveScreenshot(options_.screenshotFile, error))
        return true;
    err << "skyhop: cannot write the screenshot to " << file << ": " << error << "\n";
    return false;
}

} // namespace app
