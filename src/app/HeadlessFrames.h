#pragma once

#include "app/FrameDriver.h"

#include "engine/platform/HeadlessPlatform.h"

namespace app {

// The headless platform as a script's frames: its screen is the script's own.
class HeadlessFrames : public FrameDriver {
public:
    explicit HeadlessFrames(engine::HeadlessPlatform& platform) : platform_(platform) {}

    engine::Scene& scene() const override { return platform_.scene(); }
    engine::Input& input() const override { return platform_.input(); }
    void RunFrame() override { platform_.RunFrame(); }
    long long framesRun() const override { return platform_.framesRun(); }
    bool closed() const override { return false; }
    engine::Vec2 OutputPoint(engine::Vec2 scriptPoint) const override { return scriptPoint; }

private:
    engine::HeadlessPlatform& platform_;
};

} // namespace app
