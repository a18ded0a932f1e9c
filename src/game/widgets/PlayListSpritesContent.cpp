/*
 * Reads, checks and builds a flip-book from its "playListSprites" JSON. Read fills a def with
 * sprite ids and timing, Check refuses an object without an image, and Build copies the def onto a
 * new PlayListSprites. Optional fields left out of the JSON keep the def's defaults.
 */
#include "engine/core/SceneObject.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/engine/ImageContent.h"
#include "game/widgets/PlayListSprites.h"

#include <cstdint>
#include <vector>

namespace game {

namespace {

// Upper bound for maxFrame in content; the lower bound is 0, which steps on each update.
constexpr int kMaxFrames = 100000;

// A flip-book (PlayListSprites), key "playListSprites"; it plays on the image of its own
// object.
struct PlayListSpritesDef {
    std::vector<engine::SpriteId> listSprite;
    std::int32_t maxFrame = 5;
    bool isLoop = true;
};

PlayListSpritesDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"listSprite", "maxFrame", "isLoop"});
    PlayListSpritesDef def;
    const JsonPointer listAt = at / "listSprite";
    const Json& list = r.Array(r.Required(json, at, "listSprite"), listAt);
    // An empty list is refused here because the component would run on it without drawing or
    // reporting anything.
    if (list.empty())
        r.Fail(listAt, "expected at least one sprite id");
    // Each id is read with its own index in the pointer, so an error can name the entry, such as
    // listSprite/2, and not just the list.
    for (std::size_t i = 0; i < list.size(); ++i)
        def.listSprite.push_back(r.SpriteId(list[i], listAt / i));
    if (const Json* v = JsonReader::Optional(json, "maxFrame"))
        def.maxFrame = r.Int(*v, at / "maxFrame", 0, kMaxFrames);
    if (const Json* v = JsonReader::Optional(json, "isLoop"))
        def.isLoop = r.Bool(*v, at / "isLoop");
    return def;
}

void Check(const ComponentReader& r, const ObjectDef& object, const PlayListSpritesDef&,
           const JsonPointer& at) {
    // The component looks for its image on its own object and plays on silently without one, so a
    // missing image is turned into a content error here.
    if (!object.Has<ImageDef>())
        r.Fail(at, "expected an image on this object (components/image)");
}

void Build(const BuildContext&, const PlayListSpritesDef& def, engine::SceneObject& object) {
    auto& book = object.AddComponent<PlayListSprites>();
    book.listSprite = def.listSprite;
    book.maxFrame = def.maxFrame;
    book.isLoop = def.isLoop;
}

} // namespace

ComponentEntry PlayListSpritesContent() {
    return MakeEntry<PlayListSpritesDef>({.key = "playListSprites",
                                          .spaces = Spaces::Ui,
                                          .read = Read,
                                          .check = Check,
                                          .build = Build,
                                          .operations = &PlayListSprites::RegisterOperations});
}

} // namespace game
