/*
 * Takes game.json's "hub" section from text to live pointers: it reads the section into a HubDef,
 * checks that against the rest of the content, then fills the GameManager's members. The order
 * matters: ReadHub, then CheckHubReferences and CheckHubParts, then WireHub once the objects exist
 * and WireHubParts once the world's components are wired. The table of HubFields() drives reading,
 * checking and wiring alike, while the two name lists and the moving parts are handled field by
 * field. Wiring leans on the checks, so it looks names up with at() and mostly takes components as
 * present.
 */
#include "game/flow/GameManagerContent.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/BuildContext.h"
#include "game/content/Content.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ButtonContent.h"
#include "game/content/engine/ClipPlayerContent.h"
#include "game/content/engine/TextContent.h"
#include "game/flow/GameManager.h"
#include "game/flow/HubFields.h"
#include "game/hero/PlayerManager.h"
#include "game/meta/SlotMachineManager.h"
#include "game/scenery/CameraManager.h"
#include "game/scenery/EnviromentManager.h"
#include "game/scenery/Parallax.h"
#include "game/scoring/EffectUpScoreContent.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace game {

namespace {

// The base of the places named in HubCheck's game.json errors: kHubAt / "listMaps" / 2 is reported
// as /hub/listMaps/2.
const JsonPointer kHubAt = JsonPointer() / "hub";

// --- Reading --------------------------------------------------------------------------------

std::vector<std::string> Names(const JsonReader& reader, const Json& json, const JsonPointer& at) {
    reader.Array(json, at);
    // This holds for the optional lists too: "listParallax" may be left out, but when it is given
    // as [] it is refused.
    if (json.empty())
        reader.Fail(at, "expected at least one entry");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < json.size(); ++i)
        names.push_back(reader.String(json[i], at / i));
    return names;
}

// The world's moving parts, each optional: a pack without a hero leaves them empty.
void ReadParts(const JsonReader& reader, const Json& json, const JsonPointer& at, HubDef& hub) {
    // A key that is absent leaves the member as an empty string or list. HubCheck::Part and
    // WireHubParts both read that as "no such part" and skip it.
    if (const Json* v = JsonReader::Optional(json, "myPlayer"))
        hub.myPlayer = reader.String(*v, at / "myPlayer");
    if (const Json* v = JsonReader::Optional(json, "myCamera"))
        hub.myCamera = reader.String(*v, at / "myCamera");
    if (const Json* v = JsonReader::Optional(json, "listParallax"))
        hub.listParallax = Names(reader, *v, at / "listParallax");
    if (const Json* v = JsonReader::Optional(json, "listEnviroment"))
        hub.listEnviroment = Names(reader, *v, at / "listEnviroment");
    if (const Json* v = JsonReader::Optional(json, "slotMachine"))
        hub.slotMachine = reader.String(*v, at / "slotMachine");
}

// --- Checking -------------------------------------------------------------------------------

// The hub's checks across the files, once everything is read; every failure names game.json's
// "hub" or the object that falls short of what the hub expects.
class HubCheck {
public:
    explicit HubCheck(const ContentLookup& lookup)
        : lookup_(lookup), content_(lookup.content()), hub_(content_.hub), game_("game.json") {}

    void References() const {
        // The hub's own object is not among the content's objects yet, so a hit here is a
        // different object that already uses the name.
        if (lookup_.Find(hub_.name))
            game_.Fail(kHubAt / "name", "another root object is already named \"" + hub_.name +
                                            "\" (expected root names once)");
        MapAndMusicLists();
        for (const HubField& field : HubFields())
            Reference(field);
    }

    // For each part, the third argument is the component key looked up on the object and the
    // fourth is only the wording of the error. WireHubParts later fetches the same parts by C++
    // type, so key and type must keep standing for the same component.
    void Parts() const {
        Part(kHubAt / "myPlayer", hub_.myPlayer, "player", "a hero (player)");
        Part(kHubAt / "myCamera", hub_.myCamera, "cameraManager", "a cameraManager");
        for (std::size_t i = 0; i < hub_.listParallax.size(); ++i)
            Part(kHubAt / "listParallax" / i, hub_.listParallax[i], "parallax", "a parallax layer");
        for (std::size_t i = 0; i < hub_.listEnviroment.size(); ++i)
            Part(kHubAt / "listEnviroment" / i, hub_.listEnviroment[i], "enviroment",
                 "an enviroment swapper");
        Part(kHubAt / "slotMachine", hub_.slotMachine, "slotMachine", "a slot machine");
        MapContainer();
    }

private:
    // A level reset destroys the map copy in the container: anything else living there, the
    // hero's parts or the UI, would be what other components hold on to.
    void MapContainer() const {
        // at() throws when the key is missing, so HubFields() must keep a row named "containMap".
        const std::string& ref = hub_.refs.at("containMap");
        const ObjectDef* container = lookup_.Find(ref);
        const std::string& ui = content_.uiRoot.name;
        // The slash keeps a name that merely starts the same from matching: with a UI root called
        // "UIRoot", "UIRoot/maps" is inside the UI but "UIRoot2/maps" is not.
        const bool inUi = ref == ui || ref.starts_with(ui + "/");
        if (inUi || !container || !container->children.empty() || !container->components.empty())
            game_.Fail(kHubAt / "containMap",
                       "\"" + ref + "\" is not an empty world object (expected an object with " +
                           "no children and no components: a level reset destroys the maps in it)");
    }

    // Only existence is checked. The same map or clip may be listed twice, and two levels can then
    // share one template.
    void MapAndMusicLists() const {
        for (std::size_t i = 0; i < hub_.listMaps.size(); ++i) {
            bool found = false;
            for (const MapDef& m : content_.maps)
                found = found || m.name == hub_.listMaps[i];
            if (!found)
                game_.Fail(kHubAt / "listMaps" / i,
                           "no map template named \"" + hub_.listMaps[i] + "\" in maps.json");
        }
        for (std::size_t i = 0; i < hub_.listBGMusic.size(); ++i)
            if (!content_.audioClips.contains(hub_.listBGMusic[i]))
                game_.Fail(kHubAt / "listBGMusic" / i,
                           "no audio clip named \"" + hub_.listBGMusic[i] + "\" in audio.json");
    }

    // Resolves one row of the table in three steps: the name must lead to something, that object
    // must carry the component the kind asks for, and then the row's finer demands are checked by
    // Expectations. The first step that falls short ends the check.
    void Reference(const HubField& field) const {
        using K = HubField::Kind;
        const std::string& ref = hub_.refs.at(field.name);
        const JsonPointer at = kHubAt / field.name;
        // A clip id names an entry of the audio content and not an object, so there is no
        // component or child to check after this.
        if (field.kind == K::Clip) {
            if (!content_.audioClips.contains(ref))
                game_.Fail(at, "no audio clip named \"" + ref + "\" in audio.json");
            return;
        }
        const ObjectDef* object =
            field.kind == K::Template ? lookup_.Template(ref) : lookup_.Find(ref);
        if (!object)
            game_.Fail(at, field.kind == K::Template
                               ? "no template named \"" + ref + "\" in game.json's templates"
                               : "no object at \"" + ref + "\"");
        // Object and Template ask for no component, and the short circuit keeps them from reaching
        // ComponentName, which has no key for them.
        const bool hasComponent = field.kind == K::Object || field.kind == K::Template ||
                                  object->Has(ComponentName(field.kind));
        if (!hasComponent)
            game_.Fail(at, "\"" + ref + "\" has no " + ComponentName(field.kind) + " component");
        Expectations(field, *object);
    }

    // These strings serve both as the keys given to ObjectDef::Has and as words in the error, so
    // they must match the component names used in the content.
    static const char* ComponentName(HubField::Kind kind) {
        switch (kind) {
        case HubField::Kind::Button:
            return "button";
        case HubField::Kind::Text:
            return "text";
        case HubField::Kind::ClipPlayer:
            return "clipPlayer";
        case HubField::Kind::AudioSource:
            return "audioSource";
        default:
            return "such";
        }
    }

    // Applies the row's demands on the object: child count, labels, count-ups, clip states and
    // controls. Empty lists in the row ask for nothing, so a plain reference passes straight
    // through.
    void Expectations(const HubField& field, const ObjectDef& object) const {
        if (static_cast<int>(object.children.size()) < field.minChildren)
            Fail(object, "/children",
                 std::string(field.name) + " needs at least " + std::to_string(field.minChildren) +
                     " children");
        for (const std::vector<int>& path : field.labels)
            Label(field, object, path);
        for (const std::vector<int>& path : field.countUps)
            CountUp(field, object, path);
        for (const std::string& state : field.states)
            State(field, object, state);
        // A button row is judged by its own binding alone. The search through the tree below is
        // for boxes and panels, where the control may sit at any depth.
        if (field.kind == HubField::Kind::Button) {
            BoundButton(field, object);
            return;
        }
        std::set<std::string> offered;
        Controls(object, offered);
        // Each operation in the row needs at least one button. Extra buttons and repeated bindings
        // do no harm, since the set merges them.
        for (const std::string& op : field.controls)
            if (!offered.contains(op))
                Fail(object, "",
                     std::string(field.name) + " has no control for \"" + op +
                         "\" (expected a button bound to it in its tree)");
    }

    // A button the hub holds must itself call the one operation it stands for.
    static void BoundButton(const HubField& field, const ObjectDef& object) {
        // The dereference relies on Reference having found the "button" component first. front()
        // likewise needs a Button row to list at least one operation, and only the first one is
        // compared.
        const ButtonDef& button = *object.Find<ButtonDef>();
        // Here the target must be left empty. That is stricter than Controls, which also accepts
        // the hub's name written out.
        if (!button.target.empty() || button.op != field.controls.front())
            Fail(object, "/components/button/op",
                 std::string(field.name) + " must be bound to the hub's \"" +
                     field.controls.front() + "\"");
    }

    // The object at a child index path, and the words for that place: "child 1 of child 0".
    static const ObjectDef* ChildAt(const ObjectDef& object, const std::vector<int>& path,
                                    std::string& place) {
        // Walks down from the object one index at a time. For the path {0, 1} the place becomes
        // "child 0" and then "child 1 of child 0". An empty path gives the object itself.
        const ObjectDef* at = &object;
        place = "the object itself";
        for (std::size_t k = 0; k < path.size(); ++k) {
            const std::string child = "child " + std::to_string(path[k]);
            place = k == 0 ? child : child + " of " + place;
            const auto i = static_cast<std::size_t>(path[k]);
            // Once a child is missing the pointer stays null, but the loop goes on so that the
            // error names the whole path. A negative index becomes a huge unsigned number and
            // fails the size test as well.
            at = at && i < at->children.size() ? &at->children[i] : nullptr;
        }
        return at;
    }

    static void Label(const HubField& field, const ObjectDef& object,
                      const std::vector<int>& path) {
        std::string place;
        const ObjectDef* at = ChildAt(object, path, place);
        if (!at || !at->Has<TextDef>())
            Fail(object, "", std::string(field.name) + " needs a text label at " + place);
    }

    static void CountUp(const HubField& field, const ObjectDef& object,
                        const std::vector<int>& path) {
        std::string place;
        const ObjectDef* at = ChildAt(object, path, place);
        if (!at || !at->Has<EffectUpScoreDef>())
            Fail(object, "",
                 std::string(field.name) + " needs a count-up (effectUpScore) at " + place);
    }

    // Looks the state up by name in the object's own clipPlayer. A "Hide" state gets one more
    // check, on the clip behind it, and that error names clips.json because the clip is what has
    // to change.
    void State(const HubField& field, const ObjectDef& object, const std::string& state) const {
        const ClipPlayerDef* clipPlayer = object.Find<ClipPlayerDef>();
        if (!clipPlayer)
            Fail(object, "/components",
                 std::string(field.name) + " needs a clipPlayer with the state \"" + state + "\"");
        const auto it = std::find_if(clipPlayer->states.begin(), clipPlayer->states.end(),
                                     [&](const auto& s) { return s.first == state; });
        if (it == clipPlayer->states.end())
            Fail(object, "/components/clipPlayer/states",
                 std::string(field.name) + " needs the state \"" + state + "\"");
        // The at() expects the state's clip id to exist among the clips already, and throws if it
        // does not.
        if (state == "Hide" && !SwitchesOff(*content_.clips.at(it->second)))
            throw ContentError("clips.json: /" + it->second + ": state \"Hide\" of " + field.name +
                               " must end by switching it off (expected an \"active\" track on "
                               "\"\" with a key below 0.5 at the clip's end)");
    }

    // Nothing else ever hides a box: its "Hide" must leave it off.
    static bool SwitchesOff(const engine::AnimationClip& clip) {
        // One fitting track is enough. It must animate the object itself, and its last key must
        // lie at or past the clip's end with a value below 0.5. In a clip of length 0.5, a last
        // key of 0 at time 0.5 passes, while the same key at 0.3 is refused.
        for (const engine::AnimationTrack& track : clip.tracks)
            if (track.target.empty() && track.property == engine::AnimatedProperty::Active &&
                !track.keys.empty() && track.keys.back().time >= clip.length &&
                track.keys.back().value < 0.5f)
                return true;
        return false;
    }

    // Operations of the buttons in the tree that call the hub.
    void Controls(const ObjectDef& object, std::set<std::string>& offered) const {
        // The object itself counts as well as everything beneath it. A button aimed at some other
        // object is passed over, even if its operation has the right name.
        const ButtonDef* button = object.Find<ButtonDef>();
        if (button && (button->target.empty() || button->target == hub_.name))
            offered.insert(button->op);
        for (const ObjectDef& child : object.children)
            Controls(child, offered);
    }

    void Part(const JsonPointer& at, const std::string& path, const char* key,
              const std::string& what) const {
        // An empty path means the pack leaves this part out, which is allowed.
        if (path.empty())
            return;
        const ObjectDef* found = lookup_.Find(path);
        if (!found)
            game_.Fail(at, "no object at \"" + path + "\"");
        if (!found->Has(key))
            game_.Fail(at, "expected " + what + " at \"" + path + "\"");
    }

    // Marked [[noreturn]] because callers go straight on to use the pointer they have just tested,
    // as State does with clipPlayer.
    [[noreturn]] static void Fail(const ObjectDef& object, const std::string& below,
                                  const std::string& what) {
        ContentLookup::Fail(object, below, what);
    }

    // Members are initialised in the order they are declared: content_ comes from the lookup and
    // hub_ from content_, so these lines must keep their order. The references borrow from the
    // caller's lookup, which has to outlive the check.
    const ContentLookup& lookup_;
    const Content& content_;
    const HubDef& hub_;
    const JsonReader game_;
};

// --- Wiring ---------------------------------------------------------------------------------

void WireField(const BuildContext& build, GameManager& hub, const HubField& field,
               const std::string& ref) {
    using K = HubField::Kind;
    if (field.kind == K::Clip) {
        // std::get throws if the member pointer is not of the type the kind implies, so kind and
        // member must agree in each row of HubFields().
        hub.*std::get<engine::AudioClipRef GameManager::*>(field.member) = build.Clip(ref);
        return;
    }
    // For a Template row the hub receives the template itself and spawns copies from it later, as
    // UpdateScore does with effectBonus.
    engine::SceneObject* object = field.kind == K::Template ? build.Template(ref) : build.Find(ref);
    if (!object)
        throw ContentError("game.json: /hub/" + std::string(field.name) + ": no object at \"" +
                           ref + "\"");
    switch (field.kind) {
    case K::Object:
    case K::Template:
        hub.*std::get<engine::SceneObject * GameManager::*>(field.member) = object;
        break;
    case K::Button:
        // The component is stored without a null test, here and in the cases below, because
        // HubCheck::Reference has already required it in the content.
        hub.*std::get<engine::Button * GameManager::*>(field.member) =
            object->GetComponent<engine::Button>();
        break;
    case K::Text:
        hub.*std::get<engine::Text * GameManager::*>(field.member) =
            object->GetComponent<engine::Text>();
        break;
    case K::ClipPlayer:
        hub.*std::get<engine::ClipPlayer * GameManager::*>(field.member) =
            object->GetComponent<engine::ClipPlayer>();
        break;
    case K::AudioSource:
        hub.*std::get<engine::AudioSource * GameManager::*>(field.member) =
            object->GetComponent<engine::AudioSource>();
        break;
    // Clips were handled before the switch; the case is listed so that every kind is named.
    case K::Clip:
        break;
    }
}

// Finds one moving part by path and type. A missing object and a missing component end in the same
// error, so the returned pointer is never null.
template <typename T>
T* Part(const BuildContext& build, const std::string& path, const char* field) {
    engine::SceneObject* object = build.Find(path);
    T* part = object ? object->GetComponent<T>() : nullptr;
    if (!part)
        throw ContentError("game.json: /hub/" + std::string(field) + ": no such part at \"" + path +
                           "\"");
    return part;
}

} // namespace

HubDef ReadHub(const JsonReader& reader, const Json& json, const JsonPointer& at) {
    std::vector<std::string_view> allowed{"name",     "listMaps",     "listBGMusic",   "myPlayer",
                                          "myCamera", "listParallax", "listEnviroment"};
    // The table's names are let in here, so a new row needs no edit to this list. The views only
    // borrow the text, which must stay alive until Fields returns.
    for (const HubField& field : HubFields())
        allowed.push_back(field.name);
    allowed.push_back("slotMachine");
    // Unknown keys are rejected before anything is read. Otherwise a misspelt optional key, such
    // as "myCamra", would pass for an absent one and leave the hub without its camera.
    reader.Fields(json, at, allowed);
    HubDef hub;
    hub.where = reader.Where(at);
    if (const Json* v = JsonReader::Optional(json, "name"))
        hub.name = reader.Name(*v, at / "name");
    hub.listMaps = Names(reader, reader.Required(json, at, "listMaps"), at / "listMaps");
    hub.listBGMusic = Names(reader, reader.Required(json, at, "listBGMusic"), at / "listBGMusic");
    // Each row gets an entry in refs, which is what lets the checks and WireHub use at() with a
    // row's name.
    for (const HubField& field : HubFields())
        hub.refs[field.name] =
            reader.String(reader.Required(json, at, field.name), at / field.name);
    ReadParts(reader, json, at, hub);
    return hub;
}

void CheckHubReferences(const ContentLookup& lookup) {
    HubCheck(lookup).References();
}

void CheckHubParts(const ContentLookup& lookup) {
    HubCheck(lookup).Parts();
}

void WireHub(const BuildContext& build, const BuiltScene& built) {
    GameManager& hub = *built.hub;
    const HubDef& def = build.content().hub;
    // The order is kept, since a map's position in the list is its level number. Both lists are
    // appended to, so wiring the same hub twice would double them.
    for (const std::string& name : def.listMaps)
        hub.listMaps.push_back(built.maps.at(name));
    for (const std::string& clip : def.listBGMusic)
        hub.listBGMusic.push_back(build.Clip(clip));
    for (const HubField& field : HubFields())
        WireField(build, hub, field, def.refs.at(field.name));
}

void WireHubParts(const BuildContext& build, GameManager& hub) {
    const HubDef& def = build.content().hub;
    // A part that was left out keeps its null pointer or empty list, so the hub's code has to
    // allow for that.
    if (!def.myPlayer.empty())
        hub.myPlayer = Part<PlayerManager>(build, def.myPlayer, "myPlayer");
    if (!def.myCamera.empty())
        hub.myCamera = Part<CameraManager>(build, def.myCamera, "myCamera");
    for (const std::string& path : def.listParallax)
        hub.listParallax.push_back(Part<Parallax>(build, path, "listParallax"));
    for (const std::string& path : def.listEnviroment)
        hub.listEnviroment.push_back(Part<EnviromentManager>(build, path, "listEnviroment"));
    if (!def.slotMachine.empty())
        hub.slotMachine = Part<SlotMachineManager>(build, def.slotMachine, "slotMachine");
}

} // namespace game
