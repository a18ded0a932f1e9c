#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/meta/AutoDisable.h"

namespace game {

namespace {

constexpr float kMostSeconds = 3600;

// An object that switches itself off (AutoDisable), key "autoDisable". A building effect's clip
// calls its PlayFinishBuilding, which plays the finish sound on the object's own sound source:
// the UI has no sound sources of its own in the content, so the object gets one.
struct AutoDisableDef {
    float timeSet = 0;
};

AutoDisableDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"timeSet"});
    AutoDisableDef def;
    if (const Json* v = JsonReader::Optional(json, "timeSet"))
        def.timeSet = r.FloatIn(*v, at / "timeSet", 0, kMostSeconds);
    return def;
}

void Build(const BuildContext&, const AutoDisableDef& def, engine::SceneObject& object) {
    if (!object.GetComponent<engine::AudioSource>())
        object.AddComponent<engine::AudioSource>();
    object.AddComponent<AutoDisable>().timeSet = def.timeSet;
}

} // namespace

ComponentEntry AutoDisableContent() {
    return MakeEntry<AutoDisableDef>({.key = "autoDisable",
                                      .spaces = Spaces::Both,
                                      .read = Read,
                                      .build = Build,
                                      .operations = &AutoDisable::RegisterOperations});
}

} // namespace game
