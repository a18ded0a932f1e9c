/*
 * Reads the margin of a "marginSprites" entry from JSON and hands it to the component it adds.
 * Read turns the text into a def, Build copies the def onto a new MarginSprites, and the entry at
 * the end ties both to the key.
 */
#include "engine/core/SceneObject.h"
#include "game/content/ComponentReader.h"
#include "game/widgets/MarginSprite.h"
#include "game/widgets/MarginSprites.h"

#include <array>
#include <string_view>
#include <utility>

namespace game {

namespace {

constexpr std::array<std::pair<std::string_view, MarginSprite>, 3> kMargins{{
    {"left", MarginSprite::left},
    {"right", MarginSprite::right},
    {"middle", MarginSprite::middle},
}};

// Pins a world object to an edge of the screen (MarginSprites), key "marginSprites".
struct MarginSpritesDef {
    MarginSprite margin = MarginSprite::middle;
};

MarginSpritesDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"margin"});
    const JsonPointer m = at / "margin";
    const std::string& name = r.String(r.Required(json, at, "margin"), m);
    // The match is exact and case counts: "left" gives MarginSprite::left, while "Left" matches
    // nothing and ends in the failure below.
    for (const auto& [known, margin] : kMargins)
        if (name == known)
            return MarginSpritesDef{margin};
    r.Fail(m, "unknown margin \"" + name + "\" (expected left, right or middle)");
}

void Build(const BuildContext&, const MarginSpritesDef& def, engine::SceneObject& object) {
    object.AddComponent<MarginSprites>().margin = def.margin;
}

} // namespace

ComponentEntry MarginSpritesContent() {
    return MakeEntry<MarginSpritesDef>(
        {.key = "marginSprites", .spaces = Spaces::World, .read = Read, .build = Build});
}

} // namespace game
