#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/widgets/PauseMenu.h"

namespace game {

namespace {

// The pause menu (PauseMenu), key "pauseMenu".
struct PauseMenuDef {
    std::string boxPause; // local path
};

PauseMenuDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"boxPause"});
    return PauseMenuDef{r.Path(r.Required(json, at, "boxPause"), at / "boxPause")};
}

void Build(const BuildContext&, const PauseMenuDef&, engine::SceneObject& object) {
    object.AddComponent<PauseMenu>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const PauseMenuDef& def,
          engine::SceneObject& o) {
    o.GetComponent<PauseMenu>()->boxPause =
        b.Resolve(o, def.boxPause, object, "/pauseMenu/boxPause");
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
