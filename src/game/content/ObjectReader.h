#pragma once

#include "game/content/ContentData.h"
#include "game/content/JsonReader.h"

#include <vector>

namespace game {

// Reads the object trees of the content files (format in docs/content.md). Objects of the world
// (pieces, maps, templates, world) carry sprites, colliders, clip players, cameras, audio sources
// and texts; objects of the UI carry rects, texts, images, buttons and clip players. References
// to sprites, clips, audio clips and operations are checked against what is already loaded.
class ObjectReader {
public:
    enum class Space { World, Ui };

    // `known` must already hold the sprites, the clips and the audio clips.
    ObjectReader(const JsonReader& reader, const Content& known, Space space)
        : reader_(reader), known_(known), space_(space) {}

    // An array of objects; `repeat` expands here, and sibling names must be unique.
    std::vector<ObjectDef> List(const Json& json, const JsonPointer& at) const;
    // One object, read with its children.
    ObjectDef One(const Json& json, const JsonPointer& at) const;

private:
    void Components(const Json& json, const JsonPointer& at, ObjectDef& object) const;
    SpriteRendererDef Sprite(const Json& json, const JsonPointer& at) const;
    ColliderDef Collider(const Json& json, const JsonPointer& at) const;
    TextDef Text(const Json& json, const JsonPointer& at) const;
    ImageDef Image(const Json& json, const JsonPointer& at) const;
    ButtonDef Button(const Json& json, const JsonPointer& at) const;
    ClipPlayerDef ClipPlayer(const Json& json, const JsonPointer& at) const;
    EffectUpScoreDef EffectUpScore(const Json& json, const JsonPointer& at) const;
    CameraDef Camera(const Json& json, const JsonPointer& at) const;
    AudioSourceDef AudioSource(const Json& json, const JsonPointer& at) const;
    // The game's own components (the hero, camera, shadow, scenery, moving items):
    // WorldComponents.cpp.
    void GameComponents(const Json& json, const JsonPointer& at, ObjectDef& object) const;
    PlayerDef Player(const Json& json, const JsonPointer& at) const;
    MoveItemsDef MoveItems(const Json& json, const JsonPointer& at) const;
    ContactRelayDef ContactRelay(const Json& json, const JsonPointer& at) const;
    std::vector<engine::SpriteId> SpriteIds(const Json& json, const JsonPointer& at,
                                            std::size_t count) const;
    std::vector<std::string> Paths(const Json& json, const JsonPointer& at) const;
    // The local paths of the object's own components lead to objects of its tree.
    void CheckLocalPaths(const ObjectDef& object, const JsonPointer& at) const;
    // Waypoints name siblings of the moving object.
    void CheckWaypoints(const std::vector<ObjectDef>& siblings, const JsonPointer& at) const;
    const engine::SpriteId& SpriteId(const Json& json, const JsonPointer& at) const;
    engine::OpArg Arg(const Json& json, const JsonPointer& at) const;

    const JsonReader& reader_;
    const Content& known_;
    Space space_;
};

} // namespace game
