/*
 * Sets the object's scale from the screen's aspect, at start and on each update.
 */
#include "game/widgets/ScaleSprites.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace game {

void ScaleSprites::Start() {
    UpdateScale();
}

void ScaleSprites::Update() {
    UpdateScale();
}

void ScaleSprites::UpdateScale() {
    const engine::Vec2 screen = engine::Screen::SizeOf(scene());
    // On a 1080 x 1920 screen this is 0.6667 / 0.5625, about 1.185, so the scale becomes 0.84375.
    tyLe = (OriginScreen.x / OriginScreen.y) / (screen.x / screen.y);
    const float scale = 1 / tyLe;
    transform().SetLocalScale({scale, scale, scale});
}

} // namespace game
