/*
 * Reads a world object's sprite settings into a SpriteRendererDef and copies them onto a new
 * engine::SpriteRenderer. Only the sprite is required; the other fields keep the defaults of the
 * def when left out. Build repeats no check, so limits belong in Read.
 */
#include "game/content/engine/SpriteContent.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentLimits.h"

namespace game {

namespace {

SpriteRendererDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"sprite", "sortingOrder", "color", "flipX"});
    SpriteRendererDef def;
    def.sprite = r.SpriteId(r.Required(json, at, "sprite"), at / "sprite");
    // The range reaches one further below zero than above it, as a signed integer's does: with a
    // maximum of 7 the lowest order would be -8.
    if (const Json* v = JsonReader::Optional(json, "sortingOrder"))
        def.sortingOrder = r.Int(*v, at / "sortingOrder", -kMaxSortingOrder - 1, kMaxSortingOrder);
    if (const Json* v = JsonReader::Optional(json, "color"))
        def.color = r.Color(*v, at / "color");
    if (const Json* v = JsonReader::Optional(json, "flipX"))
        def.flipX = r.Bool(*v, at / "flipX");
    return def;
}

void Build(const BuildContext&, const SpriteRendererDef& def, engine::SceneObject& object) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = def.sprite;
    renderer.sortingOrder = def.sortingOrder;
    renderer.color = def.color;
    renderer.flipX = def.flipX;
}

} // namespace

ComponentEntry SpriteContent() {
    return MakeEntry<SpriteRendererDef>(
        {.key = "sprite", .spaces = Spaces::World, .read = Read, .build = Build});
}

} // namespace game
