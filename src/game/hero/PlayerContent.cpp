/*
 * Turns the "player" part of an object's JSON into a PlayerDef and later into a running
 * PlayerManager. Read fills the definition; Tree checks its local paths against the object itself,
 * and Across checks what lies outside them: world roots, templates and the audio source. Build
 * adds the component and copies plain values, then Wire fills in pointers, templates and clips, so
 * it needs Build's component to exist. The tables of PlayerFields.h drive these steps, which keeps
 * the JSON names and the hero's members together. HeroAt lets other content demand a hero at a
 * root path.
 */
#include "game/hero/PlayerContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLimits.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/AudioSourceContent.h"
#include "game/hero/ClotheManager.h"
#include "game/hero/ClotheManagerContent.h"
#include "game/hero/PlayerFields.h"
#include "game/hero/PlayerManager.h"

#include <algorithm>
#include <string_view>

namespace game {

namespace {

// Stores a path for every entry of RigFields, because Wire later reads them with map::at, which
// throws on a missing key.
void ReadRig(const ComponentReader& r, const Json& json, const JsonPointer& at, PlayerDef& def) {
    const JsonPointer rigAt = at / "rig";
    const Json& rig = r.Required(json, at, "rig");
    std::vector<std::string_view> rigNames;
    for (const RigField& field : RigFields())
        rigNames.push_back(field.name);
    r.Fields(rig, rigAt, rigNames);
    for (const RigField& field : RigFields())
        def.rig[field.name] = r.Path(r.Required(rig, rigAt, field.name), rigAt / field.name);
}

void ReadJumps(const ComponentReader& r, const Json& json, const JsonPointer& at, PlayerDef& def) {
    const JsonPointer jumpsAt = at / "jumps";
    const Json& jumps = r.Required(json, at, "jumps");
    std::vector<std::string_view> jumpNames;
    for (const JumpField& field : JumpFields())
        jumpNames.push_back(field.name);
    r.Fields(jumps, jumpsAt, jumpNames);
    // Build also reads with map::at, so every kind in the table has to end up in def.jumps.
    for (const JumpField& field : JumpFields()) {
        const JsonPointer k = jumpsAt / field.name;
        const Json& jump = r.Required(jumps, jumpsAt, field.name);
        r.Fields(jump, k, {"distance", "speed"});
        // A rise of no height or no duration would stall the chain of tweens.
        const float distance = r.Float(r.Required(jump, k, "distance"), k / "distance");
        if (distance <= 0 || distance > kMaxJump)
            r.Fail(k / "distance", "expected a height above 0 and up to 1000");
        // Despite its name this is the duration of the rise: PlayerManager hands it to the tween
        // as the time, so distance 3 with speed 0.5 climbs 3 units in half a second.
        const float speed = r.Float(r.Required(jump, k, "speed"), k / "speed");
        if (speed <= 0 || speed > kMaxSeconds)
            r.Fail(k / "speed", "expected a duration in seconds above 0 and up to 3600");
        def.jumps[field.name] = JumpInfo(distance, speed);
    }
}

// The effect templates by field; the names are checked against game.json's templates once the
// whole file is read.
void ReadEffects(const ComponentReader& r, const Json& json, const JsonPointer& at,
                 PlayerDef& def) {
    std::vector<std::string_view> names;
    for (const EffectField& field : EffectFields())
        names.push_back(field.name);
    r.Fields(json, at, names);
    // Walks the JSON's own keys, not the table, so an effect left out gets no map entry and Wire
    // leaves its member alone.
    for (const auto& [field, name] : json.items())
        def.effects[field] = r.Name(name, at / field);
}

// The lists sit directly in the player section, not under a key of their own, so Read has to name
// them among its accepted fields too.
void ReadSounds(const ComponentReader& r, const Json& json, const JsonPointer& at, PlayerDef& def) {
    for (const SoundListField& field : SoundListFields()) {
        const Json* list = JsonReader::Optional(json, field.name);
        if (!list)
            continue;
        const JsonPointer listAt = at / field.name;
        r.Array(*list, listAt);
        // Indexing creates the entry even when the JSON list is empty, so a key in the map does
        // not prove that there is a clip.
        std::vector<std::string>& ids = def.soundLists[field.name];
        for (std::size_t i = 0; i < list->size(); ++i)
            ids.push_back(r.AudioClip((*list)[i], listAt / i));
    }
    if (const Json* v = JsonReader::Optional(json, "audioSaveMe"))
        def.audioSaveMe = r.AudioClip(*v, at / "audioSaveMe");
}

PlayerDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at,
             {"rig", "jumps", "listClothes", "sensMove", "maxRotate", "timeMagnet", "effects",
              "audioStartFalling", "audioFalling", "audioFinish", "audioSaveMe"});
    // Starts from the defaults in PlayerDef; an optional number that is absent keeps its default,
    // such as 10 for timeMagnet.
    PlayerDef def;
    ReadRig(r, json, at, def);
    ReadJumps(r, json, at, def);
    if (const Json* v = JsonReader::Optional(json, "listClothes"))
        def.listClothes = r.Paths(*v, at / "listClothes");
    // Scales a change of the drag target into a lean from 0 to 1: at the default of 2, a shift of
    // 0.25 leans half way, and 0.5 or more leans fully.
    if (const Json* v = JsonReader::Optional(json, "sensMove"))
        def.sensMove = r.FloatIn(*v, at / "sensMove", 0.01f, 100);
    // The body's angle at full lean; 0 keeps it upright while the feet and hair still swing.
    if (const Json* v = JsonReader::Optional(json, "maxRotate"))
        def.maxRotate = r.FloatIn(*v, at / "maxRotate", 0, 180);
    if (const Json* v = JsonReader::Optional(json, "timeMagnet"))
        def.timeMagnet = r.FloatIn(*v, at / "timeMagnet", 0.01f, kMaxSeconds);
    if (const Json* v = JsonReader::Optional(json, "effects"))
        ReadEffects(r, *v, at / "effects", def);
    ReadSounds(r, json, at, def);
    return def;
}

void Tree(const ComponentReader&, const ObjectDef& object, const PlayerDef& def) {
    // Only the check matters here, so the result is dropped; Wire resolves the paths again to get
    // the objects.
    for (const auto& [field, path] : def.rig)
        ComponentReader::Below(object, path, "/player/rig/" + field);
    for (std::size_t i = 0; i < def.listClothes.size(); ++i) {
        const std::string field = "/player/listClothes/" + std::to_string(i);
        const ObjectDef* part = ComponentReader::Below(object, def.listClothes[i], field);
        // Wire takes a ClotheManager from each of these objects, hence the demand for ClothesDef.
        // A null part is passed over here.
        if (part && !part->Has<ClothesDef>())
            ComponentReader::FailAt(object, field, "expected a clothing part (components/clothes)");
    }
}

// Rig paths may name world roots; the hero's effect copies come from game.json's templates,
// and its sounds need a source.
void Across(const ContentLookup& l, const ObjectDef& object, const PlayerDef& def) {
    for (const auto& [field, path] : def.rig)
        if (path.starts_with('/'))
            l.Root(object, "/player/rig/" + field, path);
    for (const auto& [field, name] : def.effects)
        if (!l.Template(name))
            l.Fail(object, "/components/player/effects/" + field,
                   "no template named \"" + name + "\" in game.json's templates");
    // A list that is present but empty asks for no source: an empty "audioFinish" alone leaves
    // this false.
    const bool sounds = !def.audioSaveMe.empty() ||
                        std::any_of(def.soundLists.begin(), def.soundLists.end(),
                                    [](const auto& list) { return !list.second.empty(); });
    // Without a source myAudio would be null, and PlayRandom then returns before it chooses a
    // clip.
    if (sounds && !object.Has<AudioSourceDef>())
        l.Fail(object, "/components/player",
               "the hero's sounds need an audioSource on its object (components/audioSource)");
}

// Copies only values that stand alone; whatever refers to another object, a template or a clip
// waits for Wire.
void Build(const BuildContext&, const PlayerDef& def, engine::SceneObject& object) {
    auto& player = object.AddComponent<PlayerManager>();
    for (const JumpField& field : JumpFields())
        player.*field.member = def.jumps.at(field.name);
    player.sensMove = def.sensMove;
    player.maxRotate = def.maxRotate;
    player.timeMagnet = def.timeMagnet;
}

void Wire(const BuildContext& b, const ObjectDef& object, const PlayerDef& def,
          engine::SceneObject& o) {
    auto& player = *o.GetComponent<PlayerManager>();
    for (const RigField& field : RigFields())
        player.*field.member =
            b.Resolve(o, def.rig.at(field.name), object, std::string("/player/rig/") + field.name);
    // Appends in the order of the content, so wiring the same component twice would double the
    // list; the same holds for the sound lists below.
    for (const std::string& path : def.listClothes)
        player.listClothes.push_back(
            b.Resolve(o, path, object, "/player/listClothes")->GetComponent<ClotheManager>());
    // May be null; PlayerManager tests it before stopping or playing a sound.
    player.myAudio = o.GetComponent<engine::AudioSource>();
    for (const EffectField& field : EffectFields())
        if (const auto it = def.effects.find(field.name); it != def.effects.end())
            player.*field.member = b.Template(it->second);
    // The parentheses around the member access are needed, since the dot of push_back would
    // otherwise bind before the pointer to member is applied.
    for (const SoundListField& field : SoundListFields())
        if (const auto it = def.soundLists.find(field.name); it != def.soundLists.end())
            for (const std::string& clip : it->second)
                (player.*field.member).push_back(b.Clip(clip));
    if (!def.audioSaveMe.empty())
        player.audioSaveMe = b.Clip(def.audioSaveMe);
}

} // namespace

const ObjectDef& HeroAt(const ContentLookup& lookup, const ObjectDef& object,
                        const std::string& below, const std::string& path) {
    const ObjectDef& found = lookup.Root(object, below, path);
    // The error is placed at the object that names the path, not at the one found. The message
    // drops a leading slash, so "/Hero" reads as "Hero".
    if (!found.Has<PlayerDef>())
        lookup.Fail(object, "/components" + below,
                    "expected a hero (components/player) at \"" +
                        (path.starts_with('/') ? path.substr(1) : path) + "\"");
    return found;
}

ComponentEntry PlayerContent() {
    // Designated initializers must follow the order in which the struct declares its members. The
    // key has to match the "/components/player" that Across writes into its errors.
    return MakeEntry<PlayerDef>({.key = "player",
                                 .spaces = Spaces::World,
                                 .onlyInWorld = true,
                                 .read = Read,
                                 .tree = Tree,
                                 .across = Across,
                                 .build = Build,
                                 .wire = Wire,
                                 .operations = &PlayerManager::RegisterOperations});
}

} // namespace game
