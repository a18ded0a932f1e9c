#pragma once

#include "app/FrameDriver.h"

namespace engine {
class SdlPlatform;
}

namespace app {

// The window as a script's frames. The script's 640 x 960 screen is fitted to the output as the
// UI UI root is (uniform scale, centred), so a tap written for a control lands on it at any
// window size.
class WindowFrames : public FrameDriver {
public:
    explicit WindowFrames(engine::SdlPlatform& platform) : platform_(platform) {}

    engine::Scene& scene() const override;
    engine::Input& input() const override;
    void RunFrame() override;
    long long framesRun() const override;
    bool closed() const override;
    engine::Vec2 OutputPoint(engine::Vec2 scriptPoint) const override;

private:
    engine::SdlPlatform& platform_;
};

} // namespace app
