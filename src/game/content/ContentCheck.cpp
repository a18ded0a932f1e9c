#include "game/content/ContentCheck.h"

#include "game/content/ContentError.h"
#include "game/content/HubFields.h"
#include "game/content/JsonReader.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

namespace {

// Checks across the files once everything is read: object paths, the hub's references and
// what it expects of them, control targets, and the camera.
class SceneCheck {
public:
    explicit SceneCheck(const Content& content) : content_(content), game_("game.json") {}

    void Run() const {
        RootNames();
        MapAndMusicLists();
        for (const HubField& field : HubFields())
            HubReference(field);
        ButtonTargets(content_.uiRoot);
        for (const ObjectDef& o : content_.world)
            ButtonTargets(o);
        WorldReferences();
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

    // The object at a path such as "UIRoot/boxMessage/Panel": the first name is a root.
    const ObjectDef* Find(const std::string& path) const {
        std::vector<const ObjectDef*> level;
        for (const ObjectDef& o : content_.world)
            level.push_back(&o);
        level.push_back(&content_.uiRoot);
        const ObjectDef* at = nullptr;
        std::size_t begin = 0;
        while (begin <= path.size()) {
            const std::size_t end = std::min(path.find('/', begin), path.size());
            const std::string segment = path.substr(begin, end - begin);
            at = nullptr;
            for (const ObjectDef* o : level)
                if (o->name == segment)
                    at = o;
            if (!at)
                return nullptr;
            level.clear();
            for (const ObjectDef& child : at->children)
                level.push_back(&child);
            begin = end + 1;
        }
        return at;
    }

    const ObjectDef* Template(const std::string& name) const {
        for (const ObjectDef& t : content_.templates)
            if (t.name == name)
                return &t;
        return nullptr;
    }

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
        const bool hasComponent = (field.kind == K::Button && object->button) ||
                                  (field.kind == K::Text && object->text) ||
                                  (field.kind == K::ClipPlayer && object->clipPlayer) ||
                                  (field.kind == K::AudioSource && object->audioSource) ||
                                  field.kind == K::Object || field.kind == K::Template;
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
            if (!object.button->target.empty() || object.button->op != field.controls.front())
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
        if (!at || !at->text)
            Fail(object, "", std::string(field.name) + " needs a text label at " + place);
    }

    void CountUp(const HubField& field, const ObjectDef& object,
                 const std::vector<int>& path) const {
        std::string place;
        const ObjectDef* at = ChildAt(object, path, place);
        if (!at || !at->effectUpScore)
            Fail(object, "",
                 std::string(field.name) + " needs a count-up (effectUpScore) at " + place);
    }

    void State(const HubField& field, const ObjectDef& object, const std::string& state) const {
        if (!object.clipPlayer)
            Fail(object, "/components",
                 std::string(field.name) + " needs a clipPlayer with the state \"" + state + "\"");
        const ClipPlayerDef& clipPlayer = *object.clipPlayer;
        const auto it = std::find_if(clipPlayer.states.begin(), clipPlayer.states.end(),
                                     [&](const auto& s) { return s.first == state; });
        if (it == clipPlayer.states.end())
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
        if (object.button &&
            (object.button->target.empty() || object.button->target == content_.hub.name))
            offered.insert(object.button->op);
        for (const ObjectDef& child : object.children)
            Controls(child, offered);
    }

    void ButtonTargets(const ObjectDef& object) const {
        if (object.button && !object.button->target.empty() &&
            object.button->target != content_.hub.name && !Find(object.button->target))
            Fail(object, "/components/button/target",
                 "no object at \"" + object.button->target + "\"");
        for (const ObjectDef& child : object.children)
            ButtonTargets(child);
    }

    static bool HasMainCamera(const std::vector<ObjectDef>& objects) {
        for (const ObjectDef& o : objects)
            if ((o.camera && o.camera->main) || HasMainCamera(o.children))
                return true;
        return false;
    }

    // The game's components that refer across the world, and the hub's moving parts.
    void WorldReferences() const {
        for (const ObjectDef& o : content_.world)
            WorldReferences(o);
        for (const PieceDef& piece : content_.pieces)
            OnlyInWorld(piece.objects);
        for (const LineDef& line : content_.lines)
            OnlyInWorld(line.objects);
        for (const MapDef& map : content_.maps)
            OnlyInWorld(map.objects);
        OnlyInWorld(content_.templates);
        HubPart(hubAt_ / "myPlayer", content_.hub.myPlayer, &ObjectDef::player, "a hero (player)");
        HubPart(hubAt_ / "myCamera", content_.hub.myCamera, &ObjectDef::cameraManager,
                "a cameraManager");
        for (std::size_t i = 0; i < content_.hub.listParallax.size(); ++i)
            HubPart(hubAt_ / "listParallax" / i, content_.hub.listParallax[i], &ObjectDef::parallax,
                    "a parallax layer");
        for (std::size_t i = 0; i < content_.hub.listEnviroment.size(); ++i)
            HubPart(hubAt_ / "listEnviroment" / i, content_.hub.listEnviroment[i],
                    &ObjectDef::enviroment, "an enviroment swapper");
    }

    template <typename T>
    void HubPart(const JsonPointer& at, const std::string& path, std::optional<T> ObjectDef::*part,
                 const std::string& what) const {
        if (path.empty())
            return;
        const ObjectDef* found = Find(path);
        if (!found)
            game_.Fail(at, "no object at \"" + path + "\"");
        if (!(found->*part))
            game_.Fail(at, "expected " + what + " at \"" + path + "\"");
    }

    void Root(const ObjectDef& o, const std::string& below, const std::string& path,
              bool needsPlayer = false) const {
        const std::string rooted = path.starts_with('/') ? path.substr(1) : path;
        const ObjectDef* found = Find(rooted);
        if (!found)
            Fail(o, "/components" + below,
                 "no object at \"" + rooted + "\" among the world's roots");
        if (needsPlayer && !found->player)
            Fail(o, "/components" + below,
                 "expected a hero (components/player) at \"" + rooted + "\"");
    }

    // A copy of a template would point at the one hero, camera and layers of the world, which
    // the hub already drives: such components are for the world's own objects.
    static void OnlyInWorld(const std::vector<ObjectDef>& objects) {
        for (const ObjectDef& o : objects) {
            const std::pair<bool, const char*> worldOnly[] = {
                {o.player.has_value(), "player"},
                {o.playAreaInput.has_value(), "playAreaInput"},
                {o.checkItems.has_value(), "checkItems"},
                {o.checkMagnet.has_value(), "checkMagnet"},
                {o.cameraManager.has_value(), "cameraManager"},
                {o.shadow.has_value(), "shadow"},
                {o.parallax.has_value(), "parallax"}};
            for (const auto& [present, name] : worldOnly)
                if (present)
                    Fail(o, std::string("/components/") + name,
                         "expected only on a world object of game.json");
            OnlyInWorld(o.children);
        }
    }

    // The hero's effect copies come from game.json's templates, and its sounds need a source.
    void HeroEffectsAndSounds(const ObjectDef& o) const {
        for (const auto& [field, name] : o.player->effects)
            if (!Template(name))
                Fail(o, "/components/player/effects/" + field,
                     "no template named \"" + name + "\" in game.json's templates");
        const bool sounds = !o.player->audioSaveMe.empty() ||
                            std::any_of(o.player->soundLists.begin(), o.player->soundLists.end(),
                                        [](const auto& list) { return !list.second.empty(); });
        if (sounds && !o.audioSource)
            Fail(o, "/components/player",
                 "the hero's sounds need an audioSource on its object (components/audioSource)");
    }

    void WorldReferences(const ObjectDef& o) const {
        if (o.player) {
            for (const auto& [field, path] : o.player->rig)
                if (path.starts_with('/'))
                    Root(o, "/player/rig/" + field, path);
            HeroEffectsAndSounds(o);
        }
        if (o.playAreaInput)
            Root(o, "/playAreaInput/myPlayer", o.playAreaInput->myPlayer, true);
        if (o.checkItems)
            Root(o, "/checkItems/myPlayer", o.checkItems->myPlayer, true);
        if (o.checkMagnet)
            Root(o, "/checkMagnet/myPlayer", o.checkMagnet->myPlayer, true);
        if (o.cameraManager)
            Root(o, "/cameraManager/follower", o.cameraManager->follower);
        if (o.shadow)
            Root(o, "/shadow/follower", o.shadow->follower);
        if (o.parallax)
            Root(o, "/parallax/cam", o.parallax->cam);
        for (const ObjectDef& child : o.children)
            WorldReferences(child);
    }

    // An error about an object of a tree, at a path below its own.
    [[noreturn]] static void Fail(const ObjectDef& object, const std::string& below,
                                  const std::string& what) {
        std::string where = object.where;
        if (!below.empty())
            where =
                where.ends_with(": /") ? where.substr(0, where.size() - 1) + below : where + below;
        throw ContentError(where + ": " + what);
    }

    const Content& content_;
    const JsonReader game_;
};

} // namespace

void CheckContent(const Content& content) {
    SceneCheck(content).Run();
}

} // namespace game
