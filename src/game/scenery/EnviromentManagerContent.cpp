/*
 * Loads the "enviroment" block: one sprite per theme, and the paths of the objects that wear them.
 * Read parses both lists, Tree checks that a listed object has a sprite, Build copies the sprite
 * ids, and Wire turns the paths into renderer pointers. Wire follows the resolved objects without
 * testing them, so it depends on the earlier checks.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/engine/SpriteContent.h"
#include "game/scenery/EnviromentManager.h"

#include <vector>

namespace game {

namespace {

// Handed to SpriteIds as the count for the list, which covers theme indices 0 to 2.
// UpdateEnviroment ignores an index past the end of its list, so a further theme would need this
// raised too.
constexpr std::size_t kThemes = 3;

// The theme swapper (EnviromentManager), key "enviroment".
struct EnviromentDef {
    std::vector<engine::SpriteId> listEnviroment; // one per theme
    std::vector<std::string> listSpriteRender;    // local paths of sprite objects
};

EnviromentDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"listEnviroment", "listSpriteRender"});
    EnviromentDef def;
    def.listEnviroment =
        r.SpriteIds(r.Required(json, at, "listEnviroment"), at / "listEnviroment", kThemes);
    def.listSpriteRender =
        r.Paths(r.Required(json, at, "listSpriteRender"), at / "listSpriteRender");
    // With no renderers listed, UpdateEnviroment would have nothing to change.
    if (def.listSpriteRender.empty())
        r.Fail(at / "listSpriteRender", "expected at least one object to swap");
    return def;
}

void Tree(const ComponentReader&, const ObjectDef& object, const EnviromentDef& def) {
    for (std::size_t i = 0; i < def.listSpriteRender.size(); ++i) {
        // The index is part of the field path, so a bad second entry is reported at
        // /enviroment/listSpriteRender/1.
        const std::string field = "/enviroment/listSpriteRender/" + std::to_string(i);
        const ObjectDef* found = ComponentReader::Below(object, def.listSpriteRender[i], field);
        // A null result is passed over here; this line reports only an object that was found but
        // has no sprite.
        if (found && !found->Has<SpriteRendererDef>())
            ComponentReader::FailAt(object, field, "expected an object with a sprite");
    }
}

void Build(const BuildContext&, const EnviromentDef& def, engine::SceneObject& object) {
    object.AddComponent<EnviromentManager>().listEnviroment = def.listEnviroment;
}

void Wire(const BuildContext& b, const ObjectDef& object, const EnviromentDef& def,
          engine::SceneObject& o) {
    // A path listed twice is pushed twice, which merely sets the same sprite again.
    for (const std::string& path : def.listSpriteRender)
        o.GetComponent<EnviromentManager>()->listSpriteRender.push_back(
            b.Resolve(o, path, object, "/enviroment/listSpriteRender")
                ->GetComponent<engine::SpriteRenderer>());
}

} // namespace

ComponentEntry EnviromentManagerContent() {
    return MakeEntry<EnviromentDef>({.key = "enviroment",
                                     .spaces = Spaces::World,
                                     .read = Read,
                                     .tree = Tree,
                                     .build = Build,
                                     .wire = Wire});
}

} // namespace game
