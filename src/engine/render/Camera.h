#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Scene;

// An orthographic camera looking down +z at the xy plane, centred on its object's world x, y.
// It ignores its object's rotation and scale. The view is 2 * orthographicSize world units
// tall and as wide as the screen's aspect ratio makes it.
//
// Screen points are pixels, origin at the top-left corner of the screen, y down; (width,
// height) is the bottom-right corner. World points have y up.
class Camera : public Component {
public:
    float orthographicSize = 5;
    // Camera::Main returns the first enabled camera with this flag.
    bool main = false;
    Color backgroundColor{0, 0, 0, 1};

    static Camera* Main(const Scene& scene);

    // Screen size in pixels, from the scene's Screen.
    Vec2 pixelSize() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    // The world point under a screen pixel, on the z = 0 plane.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // The screen pixel of a world point; z does not matter to an orthographic camera.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // The world box the camera shows.
    Bounds viewBounds() const;

    void OnActivated() override;
    void OnDeactivated() override;
};

} // namespace engine
