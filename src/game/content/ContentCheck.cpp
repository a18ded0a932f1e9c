#include "game/content/ContentCheck.h"

#include "game/content/ContentLookup.h"
#include "game/content/JsonReader.h"
#include "game/content/engine/CameraContent.h"
#include "game/flow/GameManagerContent.h"

#include <set>
#include <string>
#include <vector>

namespace game {

namespace {

// Checks across the files once everything is read: root names, the hub's own checks (its
// references first, its moving parts last), the components' own checks across the files, and
// the camera.
class SceneCheck {
public:
    explicit SceneCheck(const Content& content)
        : content_(content), lookup_(content), game_("game.json") {}

    void Run() const {
        RootNames();
        CheckHubReferences(lookup_);
        Across(content_.uiRoot);
        for (const ObjectDef& o : content_.world)
            Across(o);
        OnlyInWorld();
        CheckHubParts(lookup_);
        if (!HasMainCamera(content_.world))
            game_.Fail(JsonPointer() / "world",
                       "expected an object with a main camera (components/camera/main true)");
    }

private:
    void RootNames() const {
        std::set<std::string> roots;
        for (const ObjectDef& o : content_.world)
            roots.insert(o.name);
        if (!roots.insert(content_.uiRoot.name).second)
            Fail(content_.uiRoot, "/name",
                 "a world object of game.json is already named \"" + content_.uiRoot.name +
                     "\" (expected root names once)");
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
