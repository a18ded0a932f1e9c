#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

// The score board's hero figure: glides toward the stack point of the ladder it was last sent
// to, covering a fixed share of the remaining way each frame, so it slows as it arrives and
// never overshoots.
class FollowStack : public engine::Component {
public:
    // The stack point the figure glides to; set by ScoreBoardManager.SetFollowStack, and by the
    // scene before the figure's first frame.
    engine::SceneObject* pointFollow = nullptr;

    void Update() override;

    // The share of the remaining way covered in a frame of that length.
    float Step(float frameTime) const;

private:
    float timeFollow = 10; // smoothing rate per second
};

} // namespace game
