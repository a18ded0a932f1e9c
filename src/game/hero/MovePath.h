#pragma once

namespace engine {
class GameObject;
}

namespace game {

// One waypoint: the object whose world position it is, and how long the leg to it lasts.
struct MovePath {
    MovePath() = default;
    MovePath(engine::GameObject* targetInput, float timeInput)
        : target(targetInput), time(timeInput) {}

    engine::GameObject* target = nullptr;
    float time = 0;
};

} // namespace game
