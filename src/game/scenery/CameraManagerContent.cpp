/*
 * Turns the "cameraManager" block of the content into a CameraManager component. Read parses the
 * fields, Across hands the follower path to the content lookup, Build adds the component with its
 * plain value, and Wire sets the pointer to the follower. The entry at the end ties these steps
 * together and also passes on the operations that can be called by name.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLimits.h"
#include "game/content/ContentLookup.h"
#include "game/scenery/CameraManager.h"

namespace game {

namespace {

// The camera's follow (CameraManager), key "cameraManager".
struct CameraManagerDef {
    std::string follower; // root path
    float offsetFlying = 1;
};

CameraManagerDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"follower", "offsetFlying"});
    CameraManagerDef def;
    def.follower = r.String(r.Required(json, at, "follower"), at / "follower");
    // When left out, offsetFlying keeps the default of 1 from the struct; when given, it is read
    // with the bounds 0 and kMaxJump.
    if (const Json* v = JsonReader::Optional(json, "offsetFlying"))
        def.offsetFlying = r.FloatIn(*v, at / "offsetFlying", 0, kMaxJump);
    return def;
}

void Across(const ContentLookup& l, const ObjectDef& object, const CameraManagerDef& def) {
    l.Root(object, "/cameraManager/follower", def.follower);
}

void Build(const BuildContext&, const CameraManagerDef& def, engine::SceneObject& object) {
    object.AddComponent<CameraManager>().offsetFlying = def.offsetFlying;
}

void Wire(const BuildContext& b, const ObjectDef& object, const CameraManagerDef& def,
          engine::SceneObject& o) {
    // The component is used unchecked, so Build must already have run on this object. The path is
    // written without its leading slash, which is added here: "hero" becomes "/hero".
    o.GetComponent<CameraManager>()->follower =
        b.Resolve(o, "/" + def.follower, object, "/cameraManager/follower");
}

} // namespace

ComponentEntry CameraManagerContent() {
    return MakeEntry<CameraManagerDef>({.key = "cameraManager",
                                        .spaces = Spaces::World,
                                        .onlyInWorld = true,
                                        .read = Read,
                                        .across = Across,
                                        .build = Build,
                                        .wire = Wire,
                                        .operations = &CameraManager::RegisterOperations});
}

} // namespace game
