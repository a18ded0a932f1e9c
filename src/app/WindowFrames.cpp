/*
 * Forwards scene, input and frame control to a window platform, and maps script points onto its
 * output.
 */
#include "app/WindowFrames.h"

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/ui/UIRoot.h"

#include <algorithm>

namespace app {

engine::Scene& WindowFrames::scene() const {
    return platform_.scene();
}

engine::Input& WindowFrames::input() const {
    return platform_.input();
}

void WindowFrames::RunFrame() {
    platform_.RunFrame();
}

long long WindowFrames::framesRun() const {
    return platform_.framesRun();
}

bool WindowFrames::closed() const {
    return platform_.quitRequested();
}

engine::Vec2 WindowFrames::OutputPoint(engine::Vec2 scriptPoint) const {
    using engine::UIRoot;
    // Uses the output's size, not the screen's. At 1280 x 1920 the scale is 2, so script point
    // (100, 200) lands on (200, 400).
    const float width = static_cast<float>(platform_.outputWidth());
    const float height = static_cast<float>(platform_.outputHeight());
    const float scale =
        std::min(width / UIRoot::kReferenceWidth, height / UIRoot::kReferenceHeight);
    return {width / 2 + (scriptPoint.x - UIRoot::kReferenceWidth / 2) * scale,
            height / 2 + (scriptPoint.y - UIRoot::kReferenceHeight / 2) * scale};
}

} // namespace app
