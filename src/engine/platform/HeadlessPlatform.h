#pragma once

#include "engine/core/Scene.h"

namespace engine {

class HeadlessAudio;
class Input;

// Runs a scene without a window: frames of exactly 1/60 s, a 640 x 960 screen, and the silent
// audio backend that records what played. Tests, the bot and the script runner all run the
// game through it, so a run is the same frame for frame on every machine.
//
// It sets the scene up when made: Input first (so it samples before any other Input-phase
// system), then the screen size, then the audio backend. Make it before the game's systems.
class HeadlessPlatform {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 960;

    explicit HeadlessPlatform(Scene& scene);

    Scene& scene() const { return scene_; }
    // The scene's audio backend, while no other one is installed in its place.
    HeadlessAudio& audio() const { return *audio_; }
    // Where scripted input goes; it reaches the game at the next frame.
    Input& input() const;

    void RunFrame();
    void RunFrames(long long count);
    // Whole frames covering at least that long: 1 s is 60 frames, 0.01 s is one.
    void RunFor(double seconds);
    static long long FramesFor(double seconds);

    long long framesRun() const { return framesRun_; }

private:
    Scene& scene_;
    HeadlessAudio* audio_;
    long long framesRun_ = 0;
};

} // namespace engine
