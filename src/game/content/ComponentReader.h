#pragma once

#include "engine/render/SpriteId.h"
#include "game/content/ComponentEntry.h"
#include "game/content/JsonReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Operations;
}

namespace game {

struct Content;
struct ObjectDef;

// What a component's read and check steps work with: the strict reads of the file, and what is
// already loaded (sprites, clips, audio clips, the operations the scene will answer).
class ComponentReader : public JsonReader {
public:
    ComponentReader(const std::string& file, const Content& known,
                    const engine::Operations& operations, Space space)
        : JsonReader(file), known_(known), operations_(operations), space_(space) {}

    const Content& known() const { return known_; }
    const engine::Operations& operations() const { return operations_; }
    Space space() const { return space_; }

    // A sprite id of sprites.json.
    const engine::SpriteId& SpriteId(const Json& json, const JsonPointer& at) const;
    // Exactly `count` sprite ids.
    std::vector<engine::SpriteId> SpriteIds(const Json& json, const JsonPointer& at,
                                            std::size_t count) const;
    // An audio clip id of audio.json.
    const std::string& AudioClip(const Json& json, const JsonPointer& at) const;
    // A path that is not empty.
    const std::string& Path(const Json& json, const JsonPointer& at) const;
    std::vector<std::string> Paths(const Json& json, const JsonPointer& at) const;

    // The object at a local path below `from` ("Head/Hair"); null for a root path (a leading
    // '/'), which is checked with the whole world. Fails naming `field` (below the object's
    // "components") when there is none.
    static const ObjectDef* Below(const ObjectDef& from, const std::string& path,
                                  const std::string& field);
    // An error about the object, at `below` its "components".
    [[noreturn]] static void FailAt(const ObjectDef& object, const std::string& below,
                                    const std::string& what);

private:
    const Content& known_;
    const engine::Operations& operations_;
    Space space_;
};

} // namespace game
