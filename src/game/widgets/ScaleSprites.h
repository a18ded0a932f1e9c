#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Scales its object uniformly with the screen's aspect, every frame: 1 on the 640 x 960
// reference screen, 1.5 x width / height elsewhere, so that a layer as wide as the reference
// view stays as wide as the view of a camera of fixed height. The scale set in the scene is
// replaced, on all three axes.
class ScaleSprites : public engine::Component {
public:
    void Start() override;
    void Update() override;

    void UpdateScale();

private:
    engine::Vec2 OriginScreen{640, 960};
    float tyLe = 1; // reference aspect over the real one, from the last update
};

} // namespace game
