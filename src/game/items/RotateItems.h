#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

// Spins its object without end: a half turn every `time` seconds from angle 0.
class RotateItems : public engine::Component {
public:
    float time = 1;
    engine::Tween tRotate;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void Start() override;
    void OnDestroy() override;

    void RotateMe();
    void StopMove();
};

} // namespace game
