/*
 * Builds a tap hint from its "tapHint" JSON. Read keeps the object paths as text, Build adds a
 * TapHint with no targets yet, and Wire resolves the paths into pointers on it. Wire needs Build
 * to have run on the same object, since it dereferences the component it looks up.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/widgets/TapHint.h"

#include <vector>

namespace game {

namespace {

// The tap hint (TapHint), key "tapHint": shown while none of the boxes is up.
struct TapHintDef {
    std::string hint;                   // local path
    std::vector<std::string> listBoxes; // root paths ("UIRoot/boxMessage")
};

TapHintDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"hint", "listBoxes"});
    TapHintDef def{r.Path(r.Required(json, at, "hint"), at / "hint"), {}};
    // Without this field the list stays empty, and the hero's state alone decides whether the hint
    // shows.
    if (const Json* v = JsonReader::Optional(json, "listBoxes"))
        def.listBoxes = r.Paths(*v, at / "listBoxes");
    return def;
}

void Build(const BuildContext&, const TapHintDef&, engine::SceneObject& object) {
    object.AddComponent<TapHint>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const TapHintDef& def,
          engine::SceneObject& o) {
    auto& hint = *o.GetComponent<TapHint>();
    hint.hint = b.Resolve(o, def.hint, object, "/tapHint/hint");
    // Listed paths start at the root, so a slash is put in front: "UIRoot/boxMessage" becomes
    // "/UIRoot/boxMessage".
    for (const std::string& path : def.listBoxes)
        hint.listBoxes.push_back(b.Resolve(o, "/" + path, object, "/tapHint/listBoxes"));
}

} // namespace

ComponentEntry TapHintContent() {
    return MakeEntry<TapHintDef>({.key = "tapHint",
                                  .spaces = Spaces::Ui,
                                  .read = Read,
                                  .build = Build,
                                  .wire = Wire,
                                  .operations = &TapHint::RegisterOperations});
}

} // namespace game
