#include "app/RunRecorder.h"

#include "app/FrameHooks.h"
#include "app/HeadlessGame.h"
#include "app/RecordedProgress.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"

#include <algorithm>
#include <string_view>

namespace app {

namespace {

// The runner's own lines that no replay makes by itself. The lines that a script's click, call
// or dump write come back when the replay runs that command again.
constexpr std::string_view kNotes[] = {"until-timeout", "softlock"};

Recording::Header HeaderOf(HeadlessGame& game, const std::string& contentChecksum) {
    engine::Scene& scene = game.scene();
    const engine::Vec2 screen = engine::Screen::SizeOf(scene);
    Recording::Header header;
    header.seed = game.seed();
    header.content = contentChecksum;
    header.screenWidth = static_cast<int>(screen.x);
    header.screenHeight = static_cast<int>(screen.y);
    header.progress = ReadProgress(scene.System<engine::Prefs>().store());
    return header;
}

} // namespace

RunRecorder::RunRecorder(HeadlessGame& game, std::ostream& out, const std::string& contentChecksum)
    : game_(game), recorder_(out, HeaderOf(game, contentChecksum)) {
    watcher_ = game_.trace().Watch([this](const std::string& event, const nlohmann::json& fields) {
        if (event == "script")
            recorder_.Script(fields.value("line", 0), fields.value("cmd", std::string()));
        else if (std::find(std::begin(kNotes), std::end(kNotes), event) != std::end(kNotes))
            recorder_.Note(event, fields);
    });
    hook_ = game_.scene().System<FrameHooks>().Add([this] { EndOfFrame(); });
}

RunRecorder::~RunRecorder() {
    game_.trace().Unwatch(watcher_);
    game_.scene().System<FrameHooks>().Remove(hook_);
}

void RunRecorder::EndOfFrame() {
    engine::Input& input = game_.platform().input();
    const std::vector<engine::InputEvent>& applied = input.frameEvents();
    const auto skip = static_cast<long>(std::min(queuedByGame_, applied.size()));
    if (skip == 0)
        recorder_.Frame(game_.frameStep(), applied);
    else
        recorder_.Frame(game_.frameStep(),
                        std::vector<engine::InputEvent>(applied.begin() + skip, applied.end()));
    queuedByGame_ = input.queuedEvents();
}

} // namespace app
