/*
 * Turns a screen edge into a world x through the main camera and writes it to the object's
 * position, at start and again on each update.
 */
#include "game/widgets/MarginSprites.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace game {

void MarginSprites::Start() {
    UpdateMargin();
}

void MarginSprites::Update() {
    UpdateMargin();
}

void MarginSprites::UpdateMargin() {
    if (margin != MarginSprite::left && margin != MarginSprite::right)
        return;
    const engine::Vec2 screen = engine::Screen::SizeOf(scene());
    const float screenX = margin == MarginSprite::left ? 0 : screen.x;
    const engine::Camera* camera = engine::Camera::Main(scene());
    if (!camera)
        return;
    // Mid-height in whole pixels; an orthographic camera gives the same x at any height.
    const auto midHeight = static_cast<float>(static_cast<int>(screen.y) / 2);
    const float worldX = camera->ScreenToWorldPoint({screenX, midHeight}).x;
    // The whole position is read first and only x is replaced, so y and z keep what the scene or
    // other code gave them.
    engine::Vec3 position = transform().position();
    position.x = worldX;
    transform().SetPosition(position);
}

} // namespace game
