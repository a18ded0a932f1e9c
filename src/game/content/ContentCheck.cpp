#include "game/content/ContentCheck.h"

#include "game/content/ComponentTable.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLookup.h"
#include "game/content/HubFields.h"
#include "game/content/JsonReader.h"
#include "game/content/engine/ButtonContent.h"
#include "game/content/engine/CameraContent.h"
#include "game/content/engine/ClipPlayerContent.h"
#include "game/content/engine/TextContent.h"
#include "game/scoring/EffectUpScoreContent.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace {

// Checks across the files once everything is read: object paths, the hub's references and
// what it expects of them, the components' own checks across the files, and the camera.
class SceneCheck {
public:
    explicit SceneCheck(const Content& content)
        : content_(content), lookup_(content), game_("game.json") {}

    void Run() const {
        RootNames();
        MapAndMusicLists();
        for (const HubField& field : HubFields())
            HubReference(field);
        Across(content_.uiRoot);
        for (const ObjectDef& o : content_.world)
            Across(o);
        OnlyInWorld();
        HubParts();
        MapContainer();
        OneAdController();
        if (!HasMainCamera(content_.world))
            game_.Fail(JsonPointer() / "world",
                       "expected an object with a main camera (components/camera/main true)");
    }

private:
    const JsonPointer hubAt_ = JsonPointer() / "hub";

    void RootNames() const {
        std::set<std::string> roots;
        for (const ObjectDef& o : content_.world)
            roots.insert(o.name);
        if (!roots.insert(content_.uiRoot.name).second)
            Fail(content_.uiRoot, "/name",
                 "a world object of game.json is already named \"" + content_.uiRoot.name +
                     "\" (expected root names once)");
        if (roots.contains(content_.hub.name))
            game_.Fail(hubAt_ / "name", "another root object is already named \"" +
                                            content_.hub.name + "\" (expected root names once)");
    }

    void MapAndMusicLists() const {
        const HubDef& hub = content_.hub;
        for (std::size_t i = 0; i < hub.listMaps.size(); ++i) {
            bool found = false;
            for (const MapDef& m : content_.maps)
                found = found || m.name == hub.listMaps[i];
            if (!found)
                game_.Fail(hubAt_ / "listMaps" / i,
                           "no map template named \"" + hub.listMaps[i] + "\" in maps.json");
        }
        for (std::size_t i = 0; i < hub.listBGMusic.size(); ++i)
            if (!content_.audioClips.contains(hub.listBGMusic[i]))
                game_.Fail(hubAt_ / "listBGMusic" / i,
                           "no audio clip named \"" + hub.listBGMusic[i] + "\" in audio.json");
    }

    const ObjectDef* Find(const std::string& path) const { return lookup_.Find(path); }
    const ObjectDef* Template(const std::string& name) const { return lookup_.Template(name); }

    void HubReference(const HubField& field) const {
        using K = HubField::Kind;
        const std::string& ref = content_.hub.refs.at(field.name);
        const JsonPointer at = hubAt_ / field.name;
        if (field.kind == K::Clip) {
            if (!content_.audioClips.contains(ref))
                game_.Fail(at, "no audio clip named \"" + ref + "\" in audio.json");
            return;
        }
        const ObjectDef* object = field.kind == K::Template ? Template(ref) : Find(ref);
        if (!object)
            game_.Fail(at, field.kind == K::Template
                               ? "no template named \"" + ref + "\" in game.json's templates"
                               : "no object at \"" + ref + "\"");
        const bool hasComponent = field.kind == K::Object || field.kind == K::Template ||
                                  object->Has(ComponentName(field.kind));
        if (!hasComponent)
            game_.Fail(at, "\"" + ref + "\" has no " + ComponentName(field.kind) + " component");
        Expectations(field, *object);
    }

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
        if (field.kind == HubField::Kind::Button) {
            const ButtonDef& button = *object.Find<ButtonDef>();
            if (!button.target.empty() || button.op != field.controls.front())
                Fail(object, "/components/button/op",
                     std::string(field.name) + " must be bound to the hub's \"" +
                         field.controls.front() + "\"");
            return;
        }
        std::set<std::string> offered;
        Controls(object, offered);
        for (const std::string& op : field.controls)
            if (!offered.contains(op))
                Fail(object, "",
                     std::string(field.name) + " has no control for \"" + op +
                         "\" (expected a button bound to it in its tree)");
    }

    // The object at a child index path, and the words for that place: "child 1 of child 0".
    static const ObjectDef* ChildAt(const ObjectDef& object, const std::vector<int>& path,
                                    std::string& place) {
        const ObjectDef* at = &object;
        place = "the object itself";
        for (std::size_t k = 0; k < path.size(); ++k) {
            const std::string child = "child " + std::to_string(path[k]);
            place = k == 0 ? child : child + " of " + place;
            const auto i = static_cast<std::size_t>(path[k]);
            at = at && i < at->children.size() ? &at->children[i] : nullptr;
        }
        return at;
    }

    void Label(const HubField& field, const ObjectDef& object, const std::vector<int>& path) const {
        std::string place;
        const ObjectDef* at = ChildAt(object, path, place);
        if (!at || !at->Has<TextDef>())
            Fail(object, "", std::string(field.name) + " needs a text label at " + place);
    }

    void CountUp(const HubField& field, const ObjectDef& object,
                 const std::vector<int>& path) const {
        std::string place;
        const ObjectDef* at = ChildAt(object, path, place);
        if (!at || !at->Has<EffectUpScoreDef>())
            Fail(object, "",
                 std::string(field.name) + " needs a count-up (effectUpScore) at " + place);
    }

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
        if (state == "Hide" && !SwitchesOff(*content_.clips.at(it->second)))
            throw ContentError("clips.json: /" + it->second + ": state \"Hide\" of " + field.name +
                               " must end by switching it off (expected an \"active\" track on "
                               "\"\" with a key below 0.5 at the clip's end)");
    }

    // Nothing else ever hides a box: its "Hide" must leave it off.
    static bool SwitchesOff(const engine::AnimationClip& clip) {
        for (const engine::AnimationTrack& track : clip.tracks)
            if (track.target.empty() && track.property == engine::AnimatedProperty::Active &&
                !track.keys.empty() && track.keys.back().time >= clip.length &&
                track.keys.back().value < 0.5f)
                return true;
        return false;
    }

    // Operations of the buttons in the tree that call the hub.
    void Controls(const ObjectDef& object, std::set<std::string>& offered) const {
        const ButtonDef* button = object.Find<ButtonDef>();
        if (button && (button->target.empty() || button->target == content_.hub.name))
            offered.insert(button->op);
        for (const ObjectDef& child : object.children)
            Controls(child, offered);
    }

    static bool HasMainCamera(const std::vector<ObjectDef>& objects) {
        for (const ObjectDef& o : objects)
            if (const CameraDef* camera = o.Find<CameraDef>();
                (camera && camera->main) || HasMainCamera(o.children))
                return true;
        return false;
    }

    // Each component's own checks against the other files, on the objects of the scene.
    void Across(const ObjectDef& object) const {
        for (const ComponentDef& c : object.components)
            if (c.entry->across)
                c.entry->across(lookup_, object, c.value);
        for (const ObjectDef& child : object.children)
            Across(child);
    }

    void OnlyInWorld() const {
        for (const PieceDef& piece : content_.pieces)
            OnlyInWorld(piece.objects);
        for (const LineDef& line : content_.lines)
            OnlyInWorld(line.objects);
        for (const MapDef& map : content_.maps)
            OnlyInWorld(map.objects);
        OnlyInWorld(content_.templates);
    }

    // A copy of a template would point at the one hero, camera and layers of the world, which
    // the hub already drives: such components are for the world's own objects.
    static void OnlyInWorld(const std::vector<ObjectDef>& objects) {
        for (const ObjectDef& o : objects) {
            for (const ComponentDef& c : o.components)
                if (c.entry->onlyInWorld)
                    Fail(o, std::string("/components/") + c.entry->key,
                         "expected only on a world object of game.json");
            OnlyInWorld(o.children);
        }
    }

    // The world's moving parts that the hub drives.
    // A level reset destroys the map copy in the container: anything else living there, the
    // hero's parts or the UI, would be what other components hold on to.
    void MapContainer() const {
        const std::string& ref = content_.hub.refs.at("containMap");
        const ObjectDef& container = *Find(ref);
        const bool inUi =
            ref == content_.uiRoot.name || ref.starts_with(content_.uiRoot.name + "/");
        if (inUi || !container.children.empty() || !container.components.empty())
            game_.Fail(hubAt_ / "containMap",
                       "\"" + ref + "\" is not an empty world object (expected an object with " +
                           "no children and no components: a level reset destroys the maps in it)");
    }

    // A second controller would destroy its own object while the scene is being built.
    void OneAdController() const {
        const ObjectDef* first = nullptr;
        VisitWorld(content_.world, [&](const ObjectDef& o) {
            for (const ComponentDef& c : o.components)
                if (std::string_view(c.entry->key) == "adController") {
                    if (first)
                        Fail(o, "/components/adController",
                             "another object already has an adController (expected one in the "
                             "world)");
                    first = &o;
                }
        });
    }

    template <class Visit>
    static void VisitWorld(const std::vector<ObjectDef>& objects, const Visit& visit) {
        for (const ObjectDef& o : objects) {
            visit(o);
            VisitWorld(o.children, visit);
        }
    }

    void HubParts() const {
        const HubDef& hub = content_.hub;
        HubPart(hubAt_ / "myPlayer", hub.myPlayer, "player", "a hero (player)");
        HubPart(hubAt_ / "myCamera", hub.myCamera, "cameraManager", "a cameraManager");
        for (std::size_t i = 0; i < hub.listParallax.size(); ++i)
            HubPart(hubAt_ / "listParallax" / i, hub.listParallax[i], "parallax",
                    "a parallax layer");
        for (std::size_t i = 0; i < hub.listEnviroment.size(); ++i)
            HubPart(hubAt_ / "listEnviroment" / i, hub.listEnviroment[i], "enviroment",
                    "an enviroment swapper");
    }

    void HubPart(const JsonPointer& at, const std::string& path, const char* key,
                 const std::string& what) const {
        if (path.empty())
            return;
        const ObjectDef* found = Find(path);
        if (!found)
            game_.Fail(at, "no object at \"" + path + "\"");
        if (!found->Has(key))
            game_.Fail(at, "expected " + what + " at \"" + path + "\"");
    }

    [[noreturn]] static void Fail(const ObjectDef& object, const std::string& below,
                                  const std::string& what) {
        ContentLookup::Fail(object, below, what);
    }

    const Content& content_;
    const ContentLookup lookup_;
    const JsonReader game_;
};

} // namespace

void CheckContent(const Content& content) {
    SceneCheck(content).Run();
}

} // namespace game
