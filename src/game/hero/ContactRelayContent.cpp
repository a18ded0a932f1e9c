// The triggers of the hero's tree that hand their contacts to the hero: CheckItems (pickups and
// hazards) and CheckMagnet (the magnet's reach). Both are read, checked and wired alike.

#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/engine/ColliderContent.h"
#include "game/hero/CheckItems.h"
#include "game/hero/CheckMagnet.h"
#include "game/hero/PlayerContent.h"
#include "game/hero/PlayerManager.h"

namespace game {

namespace {

// The two definitions have the same field but stay separate types, because the type alone selects
// the component and the key through RelayOf.
struct CheckItemsDef {
    std::string myPlayer; // root path of the hero
};
struct CheckMagnetDef {
    std::string myPlayer; // root path of the hero
};

// Has no body, so using a definition type without a specialization fails to compile.
template <class Relay> struct RelayOf;
template <> struct RelayOf<CheckItemsDef> {
    using Component = CheckItems;
    static constexpr const char* kKey = "checkItems";
};
template <> struct RelayOf<CheckMagnetDef> {
    using Component = CheckMagnet;
    static constexpr const char* kKey = "checkMagnet";
};

// Where the hero's path stands within the object's content, "/checkItems/myPlayer" for
// CheckItemsDef. Across and Wire share it, so both refer to the field in the same way.
template <class Def> std::string Field() {
    return std::string("/") + RelayOf<Def>::kKey + "/myPlayer";
}

template <class Def> Def Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"myPlayer"});
    return Def{r.String(r.Required(json, at, "myPlayer"), at / "myPlayer")};
}

// A relay without a collider would never see a contact.
template <class Def>
void Check(const ComponentReader& r, const ObjectDef& object, const Def&, const JsonPointer& at) {
    if (!object.Has<ColliderDef>())
        r.Fail(at, "expected a collider on this object (components/collider)");
}

// Works on definitions alone, without any built object, so the hero's path is looked up in the
// content itself.
template <class Def> void Across(const ContentLookup& l, const ObjectDef& object, const Def& def) {
    HeroAt(l, object, Field<Def>(), def.myPlayer);
}

// The new relay has a null myPlayer and ignores contacts until Wire sets it. Wire in turn fetches
// the component added here, so Build must have run first.
template <class Def> void Build(const BuildContext&, const Def&, engine::SceneObject& object) {
    object.AddComponent<typename RelayOf<Def>::Component>();
}

template <class Def>
void Wire(const BuildContext& b, const ObjectDef& object, const Def& def, engine::SceneObject& o) {
    const std::string field = Field<Def>();
    // The path is stored without its leading slash, which is added here: "Hero" is resolved as
    // "/Hero".
    engine::SceneObject* hero = b.Resolve(o, "/" + def.myPlayer, object, field);
    o.GetComponent<typename RelayOf<Def>::Component>()->myPlayer =
        hero->GetComponent<PlayerManager>();
}

// Designated initializers must keep the order in which the members are declared, so a new step
// can't be put just anywhere in this list.
template <class Def> ComponentEntry Entry() {
    return MakeEntry<Def>({.key = RelayOf<Def>::kKey,
                           .spaces = Spaces::World,
                           .onlyInWorld = true,
                           .read = Read<Def>,
                           .check = Check<Def>,
                           .across = Across<Def>,
                           .build = Build<Def>,
                           .wire = Wire<Def>});
}

} // namespace

// The definition type is the whole difference between the two entries; the key, component and
// field path follow from it.
ComponentEntry CheckItemsContent() {
    return Entry<CheckItemsDef>();
}

ComponentEntry CheckMagnetContent() {
    return Entry<CheckMagnetDef>();
}

} // namespace game
