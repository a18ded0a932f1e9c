/*
 * Reads a camera's JSON into a CameraDef and copies that def onto a new engine::Camera. Read does
 * the checking, so Build assigns the values as they are. The entry allows cameras in world space
 * only and has no across or settle step, as a camera refers to no other object.
 */
#include "game/content/engine/CameraContent.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentLimits.h"

namespace game {

namespace {

CameraDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"orthographicSize", "main", "backgroundColor"});
    CameraDef def;
    const JsonPointer sizeAt = at / "orthographicSize";
    def.orthographicSize = r.Float(r.Required(json, at, "orthographicSize"), sizeAt);
    // The size is half the visible height, so 5 shows 10 units from bottom to top. Zero is refused
    // along with negative sizes.
    if (def.orthographicSize <= 0 || def.orthographicSize > kMaxExtent)
        r.Fail(sizeAt, "expected a half height above 0 and up to 1000000");
    if (const Json* v = JsonReader::Optional(json, "main"))
        def.main = r.Bool(*v, at / "main");
    if (const Json* v = JsonReader::Optional(json, "backgroundColor"))
        def.backgroundColor = r.Color(*v, at / "backgroundColor");
    return def;
}

void Build(const BuildContext&, const CameraDef& def, engine::SceneObject& object) {
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographicSize = def.orthographicSize;
    camera.main = def.main;
    camera.backgroundColor = def.backgroundColor;
}

} // namespace

ComponentEntry CameraContent() {
    return MakeEntry<CameraDef>(
        {.key = "camera", .spaces = Spaces::World, .read = Read, .build = Build});
}

} // namespace game
