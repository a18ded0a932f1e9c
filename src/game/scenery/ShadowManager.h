#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace game {

// The hero's ground shadow: follows the hero in x and fades as the hero rises.
class ShadowManager : public engine::Component {
public:
    engine::SceneObject* follower = nullptr;
    engine::SpriteRenderer* mySprite = nullptr;
    engine::Vec2 range{-2, 2}; // x: left bound, y: right bound of the visible shadow x
    float offsetPoint = 0;
    bool isFollow = false;

    void Start() override;
    void Update() override;
    void SetFollow(bool value);
};

} // namespace game
