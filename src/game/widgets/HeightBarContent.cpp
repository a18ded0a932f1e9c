#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/widgets/HeightBar.h"

namespace game {

namespace {

// The climb's height bar (HeightBar), key "heightBar", on the bar itself.
struct HeightBarDef {
    std::string hero; // local path of the hero's marker
    std::string best; // local path of the best try's marker
};

HeightBarDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"hero", "best"});
    return {r.Path(r.Required(json, at, "hero"), at / "hero"),
            r.Path(r.Required(json, at, "best"), at / "best")};
}

// The markers move along the bar's own rect: without one they would have nowhere to go.
void Check(const ComponentReader&, const ObjectDef& object, const HeightBarDef&,
           const JsonPointer&) {
    if (!object.size)
        ComponentReader::FailAt(object, "/heightBar",
                                "expected a size on this object (the bar the markers move along)");
}

void Build(const BuildContext&, const HeightBarDef&, engine::SceneObject& object) {
    object.AddComponent<HeightBar>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const HeightBarDef& def,
          engine::SceneObject& o) {
    auto& bar = *o.GetComponent<HeightBar>();
    bar.hero = b.Resolve(o, def.hero, object, "/heightBar/hero");
    bar.best = b.Resolve(o, def.best, object, "/heightBar/best");
}

} // namespace

ComponentEntry HeightBarContent() {
    return MakeEntry<HeightBarDef>({.key = "heightBar",
                                    .spaces = Spaces::Ui,
                                    .read = Read,
                                    .check = Check,
                                    .build = Build,
                                    .wire = Wire});
}

} // namespace game
