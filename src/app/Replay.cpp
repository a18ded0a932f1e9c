#include "app/Replay.h"

#include "app/HeadlessGame.h"
#include "app/ScriptRunner.h"
#include "app/Trace.h"

#include "engine/input/Input.h"

namespace app {

std::string Replay::Play() {
    using Kind = Recording::Entry::Kind;
    for (const Recording::Entry& entry : recording_.entries) {
        switch (entry.kind) {
        case Kind::Frames:
            Frames(entry);
            break;
        case Kind::Script:
            Script(entry.command);
            break;
        case Kind::Note:
            game_.trace().Record(entry.event, entry.fields);
            break;
        }
    }
    return recording_.endReason;
}

void Replay::Frames(const Recording::Entry& entry) {
    engine::Input& input = game_.platform().input();
    for (const engine::InputEvent& e : entry.events)
        input.Queue(e);
    for (long long i = 0; i < entry.count; ++i)
        game_.RunFrame(entry.step);
}

// Commands that act between frames act again; the frames and input of the others are in the
// recording already, so only their lines are written.
void Replay::Script(const ScriptCommand& command) {
    using CommandKind = ScriptCommand::Kind;
    const bool between = command.kind == CommandKind::Click || command.kind == CommandKind::Call ||
                         command.kind == CommandKind::Dump;
    if (between)
        ScriptRunner(game_.platform(), game_.trace()).Run({command});
    else
        game_.trace().Record("script", {{"line", command.line}, {"cmd", command.text}});
}

} // namespace app
