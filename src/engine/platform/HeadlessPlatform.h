#pragma once

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessAudio.h"
#include "engine/platform/Platform.h"

namespace engine {

// Runs a scene without a window: frames of exactly 1/60 s, a 640 x 960 screen, and the silent
// audio backend that records what played. Tests, the bot and the script runner all run the
// game through it, so a run is the same frame for frame on every machine. Nothing arrives as
// input but what is queued on the scene's Input, nothing is drawn, and nobody quits.
class HeadlessPlatform : public Platform {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 960;

    explicit HeadlessPlatform(Scene& scene);

    double BeginFrame() override { return kFrameSeconds; }
    void Present() override {}
    void EndFrame() override {}
    // The scene's audio backend, while no other one is installed in its place.
    HeadlessAudio& audio() const override { return *audio_; }
    int screenWidth() const override;
    int screenHeight() const override;
    double Now() const override;
    double fixedStep() const override { return kFrameSeconds; }
    bool quitRequested() const override { return false; }

    // Whole frames covering at least that long: 1 s is 60 frames, 0.01 s is one.
    static long long FramesFor(double seconds) {
        return Platform::FramesFor(seconds, kFrameSeconds);
    }

private:
    HeadlessAudio* audio_;
};

} // namespace engine
