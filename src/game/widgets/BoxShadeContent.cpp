/*
 * Reads the "boxShade" entry of an object and turns it into a BoxShade component. Read takes the
 * paths from the JSON, Build adds the component with its references still empty, and Wire resolves
 * the paths into them. Both fields are required.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/widgets/BoxShade.h"

#include <vector>

namespace game {

namespace {

// The shade behind boxes without one (BoxShade), key "boxShade".
struct BoxShadeDef {
    std::string shade;                  // local path
    std::vector<std::string> listBoxes; // root paths ("UIRoot/boxGameWin")
};

BoxShadeDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"shade", "listBoxes"});
    return {r.Path(r.Required(json, at, "shade"), at / "shade"),
            r.Paths(r.Required(json, at, "listBoxes"), at / "listBoxes")};
}

void Build(const BuildContext&, const BoxShadeDef&, engine::SceneObject& object) {
    object.AddComponent<BoxShade>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const BoxShadeDef& def,
          engine::SceneObject& o) {
    // Dereferenced without a test, so Build must have added the component to this object first.
    auto& shade = *o.GetComponent<BoxShade>();
    shade.shade = b.Resolve(o, def.shade, object, "/boxShade/shade");
    // The shade's path is passed as written, but these are root paths and get a leading "/":
    // "UIRoot/boxGameWin" is resolved as "/UIRoot/boxGameWin".
    for (const std::string& path : def.listBoxes)
        shade.listBoxes.push_back(b.Resolve(o, "/" + path, object, "/boxShade/listBoxes"));
}

} // namespace

ComponentEntry BoxShadeContent() {
    return MakeEntry<BoxShadeDef>(
        {.key = "boxShade", .spaces = Spaces::Ui, .read = Read, .build = Build, .wire = Wire});
}

} // namespace game
