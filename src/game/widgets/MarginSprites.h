#pragma once

#include "engine/core/Component.h"
#include "game/widgets/MarginSprite.h"

namespace game {

// Pins its object's world x to the left or right edge of the screen, every frame, so that edge
// decorations hug the edges of any window. The object's own x offset is not kept: its pivot
// lands on the edge. It needs an orthographic main camera (the only kind the engine has).
class MarginSprites : public engine::Component {
public:
    MarginSprite margin = MarginSprite::middle;

    void Start() override;
    void Update() override;

    void UpdateMargin();
};

} // namespace game
