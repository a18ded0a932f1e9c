#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// A background layer that follows a fraction of the camera's climb and wraps by whole spans,
// showing a random variant of its content at each wrap.
class Parallax : public engine::Component {
public:
    float length = 0;
    float startpos = 0;
    engine::SceneObject* cam = nullptr;
    float parallaxEffect = 0; // 1: fixed on screen, 0: fixed in the world
    engine::Vec3 originPoint{};
    std::vector<engine::SceneObject*> listContent;

    void OnCreate() override;
    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    void ResetParallax();
    void RandomContent();
};

} // namespace game
