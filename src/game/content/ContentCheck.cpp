#include "game/content/ContentCheck.h"

#include "game/content/ClimbCheck.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLookup.h"
#include "game/content/JsonReader.h"
#include "game/content/engine/CameraContent.h"
#include "game/flow/GameManagerContent.h"
#include "game/flow/MapManager.h"

#include <set>
#include <string>
#include <string_view>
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
        OneAdController();
        if (!HasMainCamera(content_.world))
            game_.Fail(JsonPointer() / "world",
                       "expected an object with a main camera (components/camera/main true)");
        Starts();
    }

    // A level whose start jump meets nothing can be neither won nor lost: the hero drops back to
    // the ground untouched and waits for the tap again, for good. Each hand-made map, and each
    // piece a built map may draw first, must put a pickup or the finish line within the start
    // jump's rise and the steering bounds.
    void Starts() const {
        const std::optional<ClimbCheck> check = ClimbCheck::For(content_);
        if (!check)
            return; // no hero to climb with
        for (const MapDef& map : content_.maps) {
            if (map.listPieces.empty()) {
                std::vector<ClimbCheck::Rung> rungs = check->PickupsInReach(map.objects, 0);
                for (const ClimbCheck::Rung& line : ClimbCheck::Finishes(map.objects, 0))
                    rungs.push_back(line);
                if (const auto gap = check->StartGap(rungs))
                    throw ContentError(map.where + "/objects: " + *gap +
                                       " (expected a pickup or the finish line within the start "
                                       "jump; the level could be neither won nor lost)");
                continue;
            }
            for (std::size_t i = 0; i < map.listPieces.size(); ++i) {
                const PieceDef* piece = Piece(map.listPieces[i]);
                if (!piece)
                    continue; // the loader has already named it
                if (const auto gap = check->StartGap(
                        check->PickupsInReach(piece->objects, MapManager::kFirstPiece)))
                    throw ContentError(map.where + "/listPieces/" + std::to_string(i) +
                                       ": drawn first, the piece \"" + piece->name +
                                       "\" is out of reach: " + *gap +
                                       " (expected a pickup within the start jump; the level "
                                       "could be neither won nor lost)");
            }
        }
    }

    const PieceDef* Piece(const std::string& name) const {
        for (const PieceDef& piece : content_.pieces)
            if (piece.name == name)
                return &piece;
        return nullptr;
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
