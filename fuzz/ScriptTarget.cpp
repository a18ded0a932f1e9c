#include "FuzzGame.h"
#include "FuzzTargets.h"

#include "app/Script.h"

namespace fuzz {

namespace {

// Long enough for a few commands to reach the game, short enough for thousands of runs a minute.
constexpr long long kFrameCap = 30;

} // namespace

void ScriptInput(std::string_view data) {
    std::vector<app::ScriptCommand> script;
    try {
        script = app::ParseScript(data, "fuzz.script", Registered);
    } catch (const app::ScriptError&) {
        return; // rejected with its line number: the parser did its job
    }
    FuzzGame run(ShippedContent(), 1);
    run.game().Play(script, kFrameCap);
    run.game().Finish("cap");
}

} // namespace fuzz
