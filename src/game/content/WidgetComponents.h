#pragma once

#include "game/content/ContentData.h"
#include "game/content/JsonReader.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// Reading, checking and building the widgets of WidgetDefs.h; the content's shared readers and
// builders call these hooks.

// The component names an object's "components" may hold: `names` and the widgets of its space.
std::vector<std::string_view> WithWidgetFields(std::initializer_list<std::string_view> names,
                                               bool ui);

// Reads a sprite id of sprites.json, failing on any other.
using SpriteIdReader =
    std::function<const engine::SpriteId&(const Json& json, const JsonPointer& at)>;

// Reads the widgets among an object's components.
void ReadWidgets(const JsonReader& reader, const SpriteIdReader& spriteId, bool ui,
                 const Json& components, const JsonPointer& at, ObjectDef& object);

// Adds the widgets with their plain values.
void BuildWidgets(const ObjectDef& def, engine::SceneObject& object);

// Finds an object from `from` by a local path, or by a root path starting with '/'; throws a
// ContentError naming the field when there is none.
using ResolvePath = std::function<engine::SceneObject*(
    engine::SceneObject& from, const std::string& path, const std::string& field)>;

// Sets the widgets' references, once every object exists.
void WireWidgets(const ObjectDef& def, engine::SceneObject& object, const ResolvePath& resolve);

} // namespace game
