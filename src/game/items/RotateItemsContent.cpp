/*
 * Turns a "rotateItems" entry into a RotateItems component: Read parses the time and Build copies
 * it over. No wiring step is needed, because the entry refers to no other object.
 */
#include "engine/core/SceneObject.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentLimits.h"
#include "game/items/RotateItems.h"

namespace game {

namespace {

// An item that spins (RotateItems), key "rotateItems".
struct RotateItemsDef {
    // Seconds per half turn.
    float time = 1;
};

RotateItemsDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"time"});
    // The time is required, so the default of 1 does not stand in for a missing key; the lower
    // bound of 0.01 keeps out a zero duration.
    return RotateItemsDef{r.FloatIn(r.Required(json, at, "time"), at / "time", 0.01f, kMaxSeconds)};
}

void Build(const BuildContext&, const RotateItemsDef& def, engine::SceneObject& object) {
    object.AddComponent<RotateItems>().time = def.time;
}

} // namespace

ComponentEntry RotateItemsContent() {
    return MakeEntry<RotateItemsDef>({.key = "rotateItems",
                                      .spaces = Spaces::World,
                                      .read = Read,
                                      .build = Build,
                                      .operations = &RotateItems::RegisterOperations});
}

} // namespace game
