#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// One waypoint: the object whose world position it is, and how long the leg to it lasts.
struct MovePath {
    MovePath() = default;
    MovePath(engine::SceneObject* targetInput, float timeInput)
        : target(targetInput), time(timeInput) {}

    engine::SceneObject* target = nullptr;
    float time = 0;
};

} // namespace game
