/*
 * Reads a UI picture's sprite and colour into an ImageDef and copies them onto a new
 * engine::Image.
 */
#include "game/content/engine/ImageContent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/content/ComponentReader.h"

namespace game {

namespace {

ImageDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"sprite", "color"});
    ImageDef def;
    // Unlike the world sprite, an image may leave its sprite out; the def then keeps a default
    // SpriteId, which Build passes on as it is.
    if (const Json* v = JsonReader::Optional(json, "sprite"))
        def.sprite = r.SpriteId(*v, at / "sprite");
    if (const Json* v = JsonReader::Optional(json, "color"))
        def.color = r.Color(*v, at / "color");
    return def;
}

void Build(const BuildContext&, const ImageDef& def, engine::SceneObject& object) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = def.sprite;
    image.color = def.color;
}

} // namespace

ComponentEntry ImageContent() {
    return MakeEntry<ImageDef>(
        {.key = "image", .spaces = Spaces::Ui, .read = Read, .build = Build});
}

} // namespace game
