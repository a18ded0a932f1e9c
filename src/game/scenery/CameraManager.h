#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

// Keeps the camera at the height offset it had from the hero when it was created, easing along
// each frame. Once the run has started and the hero is up at offsetFlying or higher, the camera
// aims offsetFlying lower, so more of the climb ahead shows, and follows at half speed.
//
// The offset is taken when the component wakes: wire `follower` before the camera's object
// becomes active.
class CameraManager : public engine::Component {
public:
    engine::SceneObject* follower = nullptr;
    float offsetFlying = 1;
    // Not set in the scene.
    float offsetPoint = 0; // camera height minus follower height
    bool isFollow = false;
    engine::Vec3 originPoint{};
    float speedFloow = 10; // of the current frame: 10, or 5 while flying high

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void OnCreate() override;
    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    void SetFollow(bool value);
    void ResetCamera();
};

} // namespace game
