#include "game/hero/ClotheManagerContent.h"

#include "engine/core/SceneObject.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/engine/SpriteContent.h"
#include "game/hero/ClotheManager.h"

namespace game {

namespace {

constexpr std::size_t kOutfits = 6;

ClothesDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"listClothes"});
    return ClothesDef{
        r.SpriteIds(r.Required(json, at, "listClothes"), at / "listClothes", kOutfits)};
}

void Check(const ComponentReader& r, const ObjectDef& object, const ClothesDef&,
           const JsonPointer& at) {
    if (!object.Has<SpriteRendererDef>())
        r.Fail(at, "expected a sprite on this object (components/sprite)");
}

void Build(const BuildContext&, const ClothesDef& def, engine::SceneObject& object) {
    object.AddComponent<ClotheManager>().listClothes = def.listClothes;
}

} // namespace

ComponentEntry ClotheManagerContent() {
    return MakeEntry<ClothesDef>({.key = "clothes",
                                  .spaces = Spaces::World,
                                  .read = Read,
                                  .check = Check,
                                  .build = Build,
                                  .operations = &ClotheManager::RegisterOperations});
}

} // namespace game
