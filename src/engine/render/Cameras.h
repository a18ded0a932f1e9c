#pragma once

#include "engine/core/Scene.h"

#include <vector>

namespace engine {

class Camera;

// The enabled cameras of a scene, in the order they were enabled. Cameras add and remove
// themselves, so finding the main one never walks the hierarchy.
class Cameras : public SceneSystem {
public:
    explicit Cameras(Scene&) {}
    Phase phase() const override { return Phase::Late; }
    void Step(Scene&, float) override {}

    void Add(Camera& camera);
    void Remove(const Camera& camera);
    const std::vector<Camera*>& enabled() const { return enabled_; }
    // The first enabled camera flagged main, or null.
    Camera* main() const;

private:
    std::vector<Camera*> enabled_;
};

} // namespace engine
