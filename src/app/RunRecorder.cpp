/*
 * Feeds a Recorder from a running game. Construction reads the scene into the header, then
 * subscribes to the trace and to the frame hooks; from then on those callbacks do the recording,
 * until the destructor unsubscribes. EndOfFrame carries a count from one frame to the next, to
 * tell outside input from the game's own.
 */
#include "app/RunRecorder.h"

#include "app/FrameHooks.h"
#include "app/HeadlessGame.h"
#include "app/RecordedProgress.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"

#include <algorithm>
#include <string_view>

namespace app {

namespace {

// The runner's own lines that no replay makes by itself. The lines that a script's click, call
// or dump write come back when the replay runs that command again.
constexpr std::string_view kNotes[] = {"until-timeout", "softlock"};

// Has to run before the game changes its saved progress, because a replay starts from what is read
// here. Without a RewardedVideo system `ads` keeps its default, Ok.
Recording::Header HeaderOf(const RunRecorder::Source& source, const std::string& contentChecksum) {
    engine::Scene& scene = source.platform.scene();
    const engine::Vec2 screen = engine::Screen::SizeOf(scene);
    Recording::Header header;
    header.seed = source.seed;
    header.content = contentChecksum;
    header.screenWidth = static_cast<int>(screen.x);
    header.screenHeight = static_cast<int>(screen.y);
    if (const auto* video = scene.FindSystem<engine::RewardedVideo>())
        header.ads = video->settings().mode;
    header.progress = ReadProgress(scene.System<engine::Prefs>().store());
    return header;
}

} // namespace

RunRecorder::RunRecorder(HeadlessGame& game, std::ostream& out, const std::string& contentChecksum)
    : RunRecorder(Source{game.platform(), game.trace(), game.seed()}, out, contentChecksum) {}

// source_ is declared before recorder_, so it is already set when HeaderOf reads it.
RunRecorder::RunRecorder(Source source, std::ostream& out, const std::string& contentChecksum)
    : source_(std::move(source)), recorder_(out, HeaderOf(source_, contentChecksum)) {
    watcher_ = source_.trace.Watch([this](const std::string& event, const nlohmann::json& fields) {
        if (event == "script")
            recorder_.Script(fields.value("line", 0), fields.value("cmd", std::string()));
        else if (std::find(std::begin(kNotes), std::end(kNotes), event) != std::end(kNotes))
            recorder_.Note(event, fields);
    });
    hook_ = source_.platform.scene().System<FrameHooks>().Add([this] { EndOfFrame(); });
}

// Both callbacks hold `this`, so they are removed before the members they use are destroyed.
RunRecorder::~RunRecorder() {
    source_.trace.Unwatch(watcher_);
    source_.platform.scene().System<FrameHooks>().Remove(hook_);
}

void RunRecorder::EndOfFrame() {
    engine::Input& input = source_.platform.input();
    const std::vector<engine::InputEvent>& applied = input.frameEvents();
    // With 2 events queued by the game last frame and 5 applied now, the first 2 are dropped and 3
    // recorded. The minimum keeps the range valid if fewer were applied.
    const auto skip = static_cast<long>(std::min(queuedByGame_, applied.size()));
    if (skip == 0)
        recorder_.Frame(source_.platform.frameStep(), applied);
    else
        recorder_.Frame(source_.platform.frameStep(),
                        std::vector<engine::InputEvent>(applied.begin() + skip, applied.end()));
    // Set only after the cut above, since this count belongs to the next frame.
    queuedByGame_ = input.queuedEvents();
}

} // namespace app
