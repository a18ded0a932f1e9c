/*
 * Turns the "audioSource" component of a world object into an engine::AudioSource in two steps.
 * Read checks the JSON and gives a plain definition, from which Build later makes the component.
 * AudioSourceContent ties both to the key in one entry, through which they are reached.
 */
#include "game/content/engine/AudioSourceContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"

namespace game {

namespace {

// All keys are optional, so an empty object is valid and keeps the defaults of AudioSourceDef.
AudioSourceDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"clip", "loop", "playOnActivate", "volume"});
    AudioSourceDef def;
    if (const Json* v = JsonReader::Optional(json, "clip"))
        def.clip = r.AudioClip(*v, at / "clip");
    if (const Json* v = JsonReader::Optional(json, "loop"))
        def.loop = r.Bool(*v, at / "loop");
    if (const Json* v = JsonReader::Optional(json, "playOnActivate"))
        def.playOnActivate = r.Bool(*v, at / "playOnActivate");
    if (const Json* v = JsonReader::Optional(json, "volume"))
        def.volume = r.FloatIn(*v, at / "volume", 0, 1);
    return def;
}

void Build(const BuildContext& b, const AudioSourceDef& def, engine::SceneObject& object) {
    // Stays default-made when the definition names no clip, which skips a lookup by an empty name.
    engine::AudioClipRef clip;
    if (!def.clip.empty())
        clip = b.Clip(def.clip);
    auto& source = object.AddComponent<engine::AudioSource>(clip);
    source.loop = def.loop;
    source.playOnActivate = def.playOnActivate;
    source.SetVolume(def.volume);
}

} // namespace

ComponentEntry AudioSourceContent() {
    return MakeEntry<AudioSourceDef>({.key = "audioSource",
                                      .spaces = Spaces::World,
                                      .read = Read,
                                      .build = Build,
                                      .operations = &engine::AudioSource::RegisterOperations});
}

} // namespace game
