/*
 * Keeps the last usable output size and hands it out as floats, falling back to the default
 * constants when a scene has no Screen.
 */
#include "engine/render/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
}

Vec2 Screen::SizeOf(const Scene& scene) {
    const Screen* screen = scene.FindSystem<Screen>();
    if (!screen)
        return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
    return {static_cast<float>(screen->width_), static_cast<float>(screen->height_)};
}

} // namespace engine
