/*
 * Turns a "bombFreeze" entry of the content into a BombFreeze component. Read parses the JSON into
 * a plain BombFreezeDef; Check, Tree and EveryObject then compare it with the object's tag, its
 * other components and its fuse path, and report an error at the offending spot. Build creates the
 * component with its sprite, and Wire adds the fuse pointer, so Wire must run after Build on the
 * same object.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/engine/ColliderContent.h"
#include "game/content/engine/SpriteContent.h"
#include "game/items/BombFreeze.h"

namespace game {

namespace {

// A bomb that the extinguisher defuses (BombFreeze), key "bombFreeze": it swaps the bomb's
// sprite and switches off its circle collider.
struct BombFreezeDef {
    engine::SpriteId freeze; // the defused look
    std::string fuse;        // local path of the burning fuse
};

BombFreezeDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"freeze", "fuse"});
    BombFreezeDef def;
    def.freeze = r.SpriteId(r.Required(json, at, "freeze"), at / "freeze");
    def.fuse = r.Path(r.Required(json, at, "fuse"), at / "fuse");
    return def;
}

// A bomb without them could never be made harmless.
void Check(const ComponentReader&, const ObjectDef& object, const BombFreezeDef&,
           const JsonPointer&) {
    if (!object.Has<SpriteRendererDef>())
        ComponentReader::FailAt(object, "/bombFreeze",
                                "expected a sprite on this object (components/sprite)");
    // The shape counts as much as the presence: a collider of another shape is refused with the
    // same message as a missing one.
    const ColliderDef* collider = object.Find<ColliderDef>();
    if (!collider || collider->shape != ColliderDef::Shape::Circle)
        ComponentReader::FailAt(object, "/bombFreeze",
                                "expected a circle collider on this object (components/collider)");
}

void Tree(const ComponentReader&, const ObjectDef& object, const BombFreezeDef& def) {
    ComponentReader::Below(object, def.fuse, "/bombFreeze/fuse");
}

// Gets no def, because it looks for objects that lack one: a "Bomb" without the entry is an error,
// while an object with another tag passes with or without it.
void EveryObject(const ComponentReader&, const ObjectDef& object) {
    if (object.tag == "Bomb" && !object.Has("bombFreeze"))
        ComponentReader::FailAt(object, "",
                                "a \"Bomb\" needs a bombFreeze (expected components/bombFreeze "
                                "with its frozen sprite and fuse)");
}

// Sets only the sprite. The fuse is a reference to another object, so it stays null until Wire
// resolves it.
void Build(const BuildContext&, const BombFreezeDef& def, engine::SceneObject& object) {
    object.AddComponent<BombFreeze>().freeze = def.freeze;
}

void Wire(const BuildContext& b, const ObjectDef& object, const BombFreezeDef& def,
          engine::SceneObject& o) {
    // The component is used without a null check, which relies on Build having added it to this
    // object.
    o.GetComponent<BombFreeze>()->fuse = b.Resolve(o, def.fuse, object, "/bombFreeze/fuse");
}

} // namespace

ComponentEntry BombFreezeContent() {
    return MakeEntry<BombFreezeDef>({.key = "bombFreeze",
                                     .spaces = Spaces::World,
                                     .read = Read,
                                     .check = Check,
                                     .tree = Tree,
                                     .every = EveryObject,
                                     .build = Build,
                                     .wire = Wire,
                                     .operations = &BombFreeze::RegisterOperations});
}

} // namespace game
