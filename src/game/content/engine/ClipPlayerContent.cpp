/*
 * Reads a table of states, each naming an animation clip, and builds an engine::ClipPlayer from
 * it. Read refuses unknown clips and a default state outside the table, so Build can look clips up
 * by name. Settle runs on the built object and rejects clip events that none of its components
 * answers.
 */
#include "game/content/engine/ClipPlayerContent.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentError.h"

namespace game {

namespace {

ClipPlayerDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"states", "defaultState"});
    ClipPlayerDef def;
    const JsonPointer statesAt = at / "states";
    const Json& states = r.Object(r.Required(json, at, "states"), statesAt);
    if (states.empty())
        r.Fail(statesAt, "expected at least one state");
    for (const auto& [state, clip] : states.items()) {
        // JSON allows "" as a key, so an empty state name has to be refused by hand.
        if (state.empty())
            r.Fail(statesAt / state, "expected a state name");
        const std::string& name = r.String(clip, statesAt / state);
        if (!r.known().clips.contains(name))
            r.Fail(statesAt / state, "no clip named \"" + name + "\" in clips.json");
        def.states.emplace_back(state, name);
    }
    // When the key is left out, defaultState stays empty and no state is checked.
    if (const Json* v = JsonReader::Optional(json, "defaultState")) {
        def.defaultState = r.String(*v, at / "defaultState");
        // Looked up in the JSON object itself, whose keys are exactly the state names collected
        // above.
        if (!states.contains(def.defaultState))
            r.Fail(at / "defaultState",
                   "no state named \"" + def.defaultState + "\" in this clipPlayer");
    }
    return def;
}

void Build(const BuildContext& b, const ClipPlayerDef& def, engine::SceneObject& object) {
    auto& clipPlayer = object.AddComponent<engine::ClipPlayer>();
    // Read has checked the clip names, so at() is expected to find each one.
    for (const auto& [state, clip] : def.states)
        clipPlayer.AddState(state, b.content().clips.at(clip));
    clipPlayer.defaultState = def.defaultState;
}

// An event that no component of its object answers would do nothing at run time.
void Settle(const BuildContext&, const ObjectDef& object, const ClipPlayerDef&,
            engine::SceneObject& built) {
    // This needs the object's other components in place, which is why it is done here and not in
    // Build. Only the first unanswered operation is named in the error.
    const std::vector<std::string> unanswered =
        built.GetComponent<engine::ClipPlayer>()->UnansweredOperations();
    if (!unanswered.empty())
        throw ContentError(object.where + "/components/clipPlayer: no component of \"" +
                           object.name + "\" answers the clip event operation \"" +
                           unanswered.front() + "\"");
}

} // namespace

ComponentEntry ClipPlayerContent() {
    return MakeEntry<ClipPlayerDef>({.key = "clipPlayer",
                                     .spaces = Spaces::Both,
                                     .read = Read,
                                     .build = Build,
                                     .settle = Settle});
}

} // namespace game
