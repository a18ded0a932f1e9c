#include "engine/core/SceneObject.h"
#include "game/content/ComponentReader.h"
#include "game/widgets/ScaleSprites.h"

#include <string_view>
#include <vector>

namespace game {

namespace {

// Scales a world object to the screen's aspect (ScaleSprites), key "scaleSprites"; it has no
// fields.
struct ScaleSpritesDef {};

ScaleSpritesDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, std::vector<std::string_view>{});
    return {};
}

void Build(const BuildContext&, const ScaleSpritesDef&, engine::SceneObject& object) {
    object.AddComponent<ScaleSprites>();
}

} // namespace

ComponentEntry ScaleSpritesContent() {
    return MakeEntry<ScaleSpritesDef>(
        {.key = "scaleSprites", .spaces = Spaces::World, .read = Read, .build = Build});
}

} // namespace game
