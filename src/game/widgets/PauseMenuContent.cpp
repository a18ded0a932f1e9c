/*
 * Builds a pause menu from its "pauseMenu" JSON in stages. Read keeps the object paths as text,
 * Build adds a PauseMenu with no boxes yet, and Wire resolves the paths into pointers on it. Wire
 * dereferences the component it looks up, so Build must have run on that object first.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/widgets/PauseMenu.h"

namespace game {

namespace {

// The pause menu (PauseMenu), key "pauseMenu".
struct PauseMenuDef {
    std::string boxPause;               // local path
    std::vector<std::string> listBoxes; // root paths ("UIRoot/boxSaveMe")
};

PauseMenuDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"boxPause", "listBoxes"});
    PauseMenuDef def{r.Path(r.Required(json, at, "boxPause"), at / "boxPause"), {}};
    // Without this field the list stays empty, and a pause hides no other box.
    if (const Json* v = JsonReader::Optional(json, "listBoxes"))
        def.listBoxes = r.Paths(*v, at / "listBoxes");
    return def;
}

void Build(const BuildContext&, const PauseMenuDef&, engine::SceneObject& object) {
    object.AddComponent<PauseMenu>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const PauseMenuDef& def,
          engine::SceneObject& o) {
    auto& menu = *o.GetComponent<PauseMenu>();
    menu.boxPause = b.Resolve(o, def.boxPause, object, "/pauseMenu/boxPause");
    // Listed paths start at the root, so a slash is put in front: "UIRoot/boxSaveMe" is resolved
    // as "/UIRoot/boxSaveMe". The path of boxPause is passed as written.
    for (const std::string& path : def.listBoxes)
        menu.listBoxes.push_back(b.Resolve(o, "/" + path, object, "/pauseMenu/listBoxes"));
}

} // namespace

ComponentEntry PauseMenuContent() {
    return MakeEntry<PauseMenuDef>({.key = "pauseMenu",
                                    .spaces = Spaces::Ui,
                                    .read = Read,
                                    .build = Build,
                                    .wire = Wire,
                                    .operations = &PauseMenu::RegisterOperations});
}

} // namespace game
