/*
 * Loads the "shadow" block into a ShadowManager component. Read parses the follower path and the
 * visible range, Check asks for a sprite on the same object, and Across hands the path to the
 * content lookup. Build adds the component with its range, and Wire sets the pointers to the
 * follower and the sprite.
 */
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/SpriteContent.h"
#include "game/scenery/ShadowManager.h"

namespace game {

namespace {

// The hero's shadow on the floor (ShadowManager), key "shadow"; it draws with its own sprite.
struct ShadowDef {
    std::string follower; // root path
    engine::Vec2 range{-2, 2};
};

ShadowDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"follower", "range"});
    ShadowDef def;
    def.follower = r.String(r.Required(json, at, "follower"), at / "follower");
    // Without a range in the content, the struct's default of -2 to 2 stays.
    if (const Json* v = JsonReader::Optional(json, "range")) {
        def.range = r.Vec2(*v, at / "range");
        // In a reversed pair such as [2, -2] every x is outside one bound or the other, so the
        // shadow would never show. Equal bounds pass.
        if (def.range.x > def.range.y)
            r.Fail(at / "range", "expected [left, right] with left not above right");
    }
    return def;
}

void Check(const ComponentReader& r, const ObjectDef& object, const ShadowDef&,
           const JsonPointer& at) {
    // Wire takes the renderer from this same object. Without one mySprite would be null, and
    // Update would move the object but fade nothing.
    if (!object.Has<SpriteRendererDef>())
        r.Fail(at, "expected a sprite on this object (components/sprite)");
}

void Across(const ContentLookup& l, const ObjectDef& object, const ShadowDef& def) {
    l.Root(object, "/shadow/follower", def.follower);
}

void Build(const BuildContext&, const ShadowDef& def, engine::SceneObject& object) {
    object.AddComponent<ShadowManager>().range = def.range;
}

void Wire(const BuildContext& b, const ObjectDef& object, const ShadowDef& def,
          engine::SceneObject& o) {
    auto* shadow = o.GetComponent<ShadowManager>();
    // The path is written without its leading slash, so "hero" is resolved as "/hero".
    shadow->follower = b.Resolve(o, "/" + def.follower, object, "/shadow/follower");
    shadow->mySprite = o.GetComponent<engine::SpriteRenderer>();
}

} // namespace

ComponentEntry ShadowManagerContent() {
    return MakeEntry<ShadowDef>({.key = "shadow",
                                 .spaces = Spaces::World,
                                 .onlyInWorld = true,
                                 .read = Read,
                                 .check = Check,
                                 .across = Across,
                                 .build = Build,
                                 .wire = Wire});
}

} // namespace game
