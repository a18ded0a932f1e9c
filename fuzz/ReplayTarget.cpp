#include "FuzzGame.h"
#include "FuzzTargets.h"

#include "app/RecordedProgress.h"
#include "app/Recording.h"
#include "app/Replay.h"

namespace fuzz {

namespace {

// A recording may hold a year of frames; the reader is what is fuzzed here, so only short ones
// are played (long play is the soak's).
constexpr long long kMostPlayedFrames = 600;

} // namespace

void ReplayInput(std::string_view data) {
    app::Recording recording;
    try {
        recording = app::ParseRecording(data, "fuzz.skyrec", Registered);
    } catch (const app::RecordingError&) {
        return; // rejected with its line number: the reader did its job
    }
    if (recording.frames > kMostPlayedFrames)
        return;
    // As the runner replays it, but on the shipped content whatever checksum it names: the
    // checksum only guards against replaying on other content by mistake.
    const app::Recording::Header& header = recording.header;
    app::HeadlessGame::Start start;
    start.store = app::ProgressStore(header.progress);
    start.screenWidth = header.screenWidth;
    start.screenHeight = header.screenHeight;
    FuzzGame run(ShippedContent(), header.seed, std::move(start));
    const std::string reason = app::Replay(run.game(), recording).Play();
    run.game().Finish(reason.c_str());
}

} // namespace fuzz
