/*
 * Maps between screen pixels and world units for a camera, and keeps it listed in the scene's
 * Cameras while it is activated. Both point conversions and viewBounds rest on pixelsPerUnit, so
 * they agree with each other. Main finds its camera through the same Cameras list.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Cameras.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::Main(const Scene& scene) {
    const Cameras* cameras = scene.FindSystem<Cameras>();
    return cameras ? cameras->main() : nullptr;
}

Vec2 Camera::pixelSize() const {
    return Screen::SizeOf(scene());
}

float Camera::aspect() const {
    const Vec2 px = pixelSize();
    return px.x / px.y;
}

float Camera::pixelsPerUnit() const {
    // A collapsed view would make every point the centre; keep the mapping invertible.
    return orthographicSize > 0 ? pixelSize().y / (2 * orthographicSize) : 1.0f;
}

// On a 600 x 1000 screen with orthographicSize 5, a unit is 100 pixels; with the camera at the
// origin, pixel (600, 0) gives (3, 5, 0).
Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec2 px = pixelSize();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return {c.x + (screen.x - 0.5f * px.x) / ppu, c.y + (0.5f * px.y - screen.y) / ppu, 0};
}

// Inverse of ScreenToWorldPoint for x and y; subtracting flips y.
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 px = pixelSize();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return {0.5f * px.x + (world.x - c.x) * ppu, 0.5f * px.y - (world.y - c.y) * ppu};
}

Bounds Camera::viewBounds() const {
    const Vec2 px = pixelSize();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return Bounds::FromCenter({c.x, c.y}, {0.5f * px.x / ppu, 0.5f * px.y / ppu});
}

void Camera::OnActivated() {
    scene().System<Cameras>().Add(*this);
}

void Camera::OnDeactivated() {
    if (Cameras* cameras = scene().FindSystem<Cameras>())
        cameras->Remove(*this);
}

} // namespace engine
