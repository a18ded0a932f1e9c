#pragma once

#include "app/ObjectPattern.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace app {

// What a player sees of an object, for `dump PATH...`: its path, whether it is active, its
// world position, local rotation and scale, and what it has of these: its sprite and tint, its
// text with the text's colour and size, whether its control takes taps, and the animation state
// it plays with the time into it.
nlohmann::json DumpObject(const engine::SceneObject& object);

// The main camera's path, world position and size (half the view's height, in world units),
// and the view's width and height; null when the scene has none.
nlohmann::json DumpCamera(const engine::Scene& scene);

// `objects`: an entry for each object the patterns name, in the patterns' order; `missing`: the
// patterns that named none.
void AddObjects(nlohmann::json& fields, const engine::Scene& scene,
                const std::vector<ObjectPattern>& patterns);

} // namespace app
