/*
 * Reads a box or circle trigger into one ColliderDef and adds the matching engine collider. The
 * shape field steers both halves: Read uses it to choose which fields to accept and check, and
 * Build to choose the class to add. Offset and dynamic are common to both shapes.
 */
#include "game/content/engine/ColliderContent.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentLimits.h"

namespace game {

namespace {

ColliderDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    // Checked first because the shape must be read before the list of allowed fields is known:
    // size belongs to a box, radius to a circle.
    r.Object(json, at);
    ColliderDef def;
    const std::string& shape = r.String(r.Required(json, at, "shape"), at / "shape");
    if (shape == "box") {
        r.Fields(json, at, {"shape", "size", "offset", "dynamic"});
        def.shape = ColliderDef::Shape::Box;
        def.size = r.Vec2(r.Required(json, at, "size"), at / "size");
        // Both sides must pass: a size of 2 by 0 is refused, and so is one side above the limit.
        if (def.size.x <= 0 || def.size.y <= 0 || def.size.x > kMaxExtent ||
            def.size.y > kMaxExtent)
            r.Fail(at / "size", "expected a width and height above 0 and up to 1000000");
    } else if (shape == "circle") {
        r.Fields(json, at, {"shape", "radius", "offset", "dynamic"});
        def.shape = ColliderDef::Shape::Circle;
        def.radius = r.Float(r.Required(json, at, "radius"), at / "radius");
        if (def.radius <= 0 || def.radius > kMaxExtent)
            r.Fail(at / "radius", "expected a radius above 0 and up to 1000000");
    } else {
        r.Fail(at / "shape", "unknown shape \"" + shape + "\" (expected box or circle)");
    }
    if (const Json* v = JsonReader::Optional(json, "offset"))
        def.offset = r.Vec2(*v, at / "offset");
    if (const Json* v = JsonReader::Optional(json, "dynamic"))
        def.dynamic = r.Bool(*v, at / "dynamic");
    return def;
}

void Build(const BuildContext&, const ColliderDef& def, engine::SceneObject& object) {
    // Held through the base class so that the settings shared by both shapes are written once
    // below. One of the two branches always sets it.
    engine::Collider* collider = nullptr;
    if (def.shape == ColliderDef::Shape::Box)
        collider = &object.AddComponent<engine::BoxCollider>(def.size);
    else
        collider = &object.AddComponent<engine::CircleCollider>(def.radius);
    // Only the size or radius goes through the constructor; these two are set afterwards.
    collider->offset = def.offset;
    collider->SetDynamic(def.dynamic);
}

} // namespace

ComponentEntry ColliderContent() {
    return MakeEntry<ColliderDef>(
        {.key = "collider", .spaces = Spaces::World, .read = Read, .build = Build});
}

} // namespace game
