/*
 * Turns the "clothes" entry of an object's content into a ClotheManager. Read makes the definition
 * from JSON, Check sees that the object has something to show the sprite on, and Build copies the
 * sprites into the new component. The entry ties these steps and the component's named operations
 * to one key.
 */
#include "game/hero/ClotheManagerContent.h"

#include "engine/core/SceneObject.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/engine/ImageContent.h"
#include "game/content/engine/SpriteContent.h"
#include "game/hero/ClotheManager.h"

namespace game {

namespace {

// One sprite for each saved index from 0 to 5, so a change here must go together with the range of
// IndexClothes.
constexpr std::size_t kOutfits = 6;

ClothesDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"listClothes"});
    return ClothesDef{
        r.SpriteIds(r.Required(json, at, "listClothes"), at / "listClothes", kOutfits)};
}

// A part of the hero swaps its sprite; a part of the score board's figure, its image.
void Check(const ComponentReader& r, const ObjectDef& object, const ClothesDef&,
           const JsonPointer& at) {
    // ClotheManager skips a missing renderer or image silently, so without this test the mistake
    // would show only as a part that never changes.
    if (r.space() == Space::World && !object.Has<SpriteRendererDef>())
        r.Fail(at, "expected a sprite on this object (components/sprite)");
    if (r.space() == Space::Ui && !object.Has<ImageDef>())
        r.Fail(at, "expected an image on this object (components/image)");
}

void Build(const BuildContext&, const ClothesDef& def, engine::SceneObject& object) {
    object.AddComponent<ClotheManager>().listClothes = def.listClothes;
}

} // namespace

ComponentEntry ClotheManagerContent() {
    return MakeEntry<ClothesDef>({.key = "clothes",
                                  .spaces = Spaces::Both,
                                  .read = Read,
                                  .check = Check,
                                  .build = Build,
                                  .operations = &ClotheManager::RegisterOperations});
}

} // namespace game
