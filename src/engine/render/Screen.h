#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

// The size of the output in pixels. The backend sets it (the headless one keeps the default,
// the window one on every resize); cameras and UI roots read it, so they agree on one screen.
// Screen coordinates are pixels with the origin at the top-left corner and y pointing down.
class Screen : public SceneSystem {
public:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 960;

    explicit Screen(Scene&) {}
    Phase phase() const override { return Phase::Late; }
    void Step(Scene&, float) override {}

    int width() const { return width_; }
    int height() const { return height_; }
    // Ignores sizes that are not positive: a minimised window keeps the last real size.
    void SetSize(int width, int height);

    // The scene's screen size, or the default one when no backend set it.
    static Vec2 SizeOf(const Scene& scene);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

} // namespace engine
