/*
 * Turns a "moveItems" entry into a MoveItems component with its list of waypoints. Read parses
 * names and times, and Siblings checks that each name belongs to another object beside the moving
 * one. Build then adds the component with its loop flag, and Wire translates the names into object
 * pointers, which needs both the component and the waypoint objects to exist.
 */
#include "game/items/MoveItemsContent.h"

#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLimits.h"
#include "game/items/MoveItems.h"

namespace game {

namespace {

MoveItemsDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"listPath", "isLoop"});
    MoveItemsDef def;
    const JsonPointer listAt = at / "listPath";
    const Json& list = r.Array(r.Required(json, at, "listPath"), listAt);
    // Entry 0 is only the start: fewer than two waypoints make no leg to move along.
    if (list.size() < 2)
        r.Fail(listAt, "expected at least two waypoints");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonPointer p = listAt / i;
        r.Fields(list[i], p, {"target", "time"});
        MoveItemsDef::Waypoint point;
        point.target = r.Name(r.Required(list[i], p, "target"), p / "target");
        // A leg lasts at least 0.01 seconds, so zero and negative times are refused here and do
        // not reach the tween.
        point.time = r.FloatIn(r.Required(list[i], p, "time"), p / "time", 0.01f, kMaxSeconds);
        def.listPath.push_back(point);
    }
    // Optional: without the key the path loops, as the default in MoveItemsDef says.
    if (const Json* v = JsonReader::Optional(json, "isLoop"))
        def.isLoop = r.Bool(*v, at / "isLoop");
    return def;
}

void Siblings(const ComponentReader&, const std::vector<ObjectDef>& siblings,
              const ObjectDef& object, const MoveItemsDef& def) {
    for (std::size_t i = 0; i < def.listPath.size(); ++i) {
        bool found = false;
        // Comparing addresses leaves out the moving object itself: its own name is accepted only
        // if another sibling shares it.
        for (const ObjectDef& other : siblings)
            found = found || (other.name == def.listPath[i].target && &other != &object);
        if (!found)
            ComponentReader::FailAt(object, "/moveItems/listPath/" + std::to_string(i) + "/target",
                                    "no sibling object named \"" + def.listPath[i].target +
                                        "\" (expected a waypoint beside the moving object)");
    }
}

// Leaves listPath empty; Wire fills it once the names can be looked up.
void Build(const BuildContext&, const MoveItemsDef& def, engine::SceneObject& object) {
    object.AddComponent<MoveItems>().isLoop = def.isLoop;
}

void Wire(const BuildContext& b, const ObjectDef& object, const MoveItemsDef& def,
          engine::SceneObject& o) {
    auto& mover = *o.GetComponent<MoveItems>();
    engine::SceneObject* parent = o.parent();
    for (const MoveItemsDef::Waypoint& point : def.listPath) {
        // An object without a parent has its waypoints looked up through the build context, since
        // there is no parent to search from.
        engine::SceneObject* target =
            parent ? parent->FindPath(point.target) : b.Find(point.target);
        // Stops with an error and stores no null: MoveItems ends its path at a waypoint without a
        // target.
        if (!target)
            throw ContentError(object.where +
                               "/components/moveItems/listPath: no sibling named \"" +
                               point.target + "\"");
        // Keeps the content's order, which MoveItems depends on: entry 0 is the start and the rest
        // are legs.
        mover.listPath.emplace_back(target, point.time);
    }
}

} // namespace

ComponentEntry MoveItemsContent() {
    return MakeEntry<MoveItemsDef>({.key = "moveItems",
                                    .spaces = Spaces::World,
                                    .read = Read,
                                    .siblings = Siblings,
                                    .build = Build,
                                    .wire = Wire,
                                    .operations = &MoveItems::RegisterOperations});
}

} // namespace game
