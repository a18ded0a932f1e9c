#pragma once

#include <functional>

namespace engine {

class AudioBackend;
class Input;
class Scene;

// What a scene runs on: where its frames' time, input, pictures and sound come from. A backend
// (HeadlessPlatform, SdlPlatform, a browser's later) implements the hooks below and sets the
// scene up when made, in this order: Input first (so that it samples before any other
// Input-phase system), then the Screen size, then the audio backend. Make it after the scene
// and before the game's systems; destroy it before the scene.
//
// The frame itself is written once, here, for every backend:
//   BeginFrame -> the frame listener -> scene.RunFrame(step) -> Present -> EndFrame
// so that whoever drives frames (the runner, scripts, the bot, replays, tests) drives any
// backend the same way.
class Platform {
public:
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    Scene& scene() const { return scene_; }
    // The scene's input: what the backend samples into, and where scripted input goes (it
    // reaches the game at the next frame).
    Input& input() const;

    // --- What a backend implements ---

    // Starts a frame: takes the input that arrived since the last one into the scene's Input,
    // and returns the frame's seconds: the real time since the last frame, or the fixed step.
    virtual double BeginFrame() = 0;
    // Shows the frame as the scene now holds it; nothing without a screen.
    virtual void Present() = 0;
    // Ends a presented frame: waits for the next one's moment when frames are paced.
    virtual void EndFrame() = 0;
    // The backend the scene's Audio plays through.
    virtual AudioBackend& audio() const = 0;
    // The output's size in pixels, as the scene's Screen has it.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Real seconds on a steady clock, for timing frames; only differences mean anything.
    virtual double Now() const = 0;
    // Seconds every frame runs when frames have a fixed step; 0 when they run on real time.
    virtual double fixedStep() const = 0;
    // Whether the player asked to close the game (never without a window).
    virtual bool quitRequested() const = 0;

    // --- The frame, the same on every backend ---

    void RunFrame();
    // The same frame on a given step in place of the backend's own: a replay's recorded one.
    void RunFrame(double step);
    void RunFrames(long long count);
    // With a fixed step, whole frames covering at least that long (1 s is 60 frames of 1/60 s,
    // 0.01 s is one); on real time, frames until that many real seconds have passed. Either way
    // it stops when the player quits.
    void RunFor(double seconds);
    // Frames until the player quits: never, without a window.
    void RunUntilQuit();
    // Whole frames of `step` seconds covering at least that long.
    static long long FramesFor(double seconds, double step);

    long long framesRun() const { return framesRun_; }
    // The step of the frame being run (or last run): what a recording keeps.
    double frameStep() const { return frameStep_; }
    // Called with each frame's step before the scene runs it.
    void SetFrameListener(std::function<void(double step)> listener) {
        frameListener_ = std::move(listener);
    }

protected:
    explicit Platform(Scene& scene) : scene_(scene) {}

private:
    void Run(double step);

    Scene& scene_;
    std::function<void(double)> frameListener_;
    long long framesRun_ = 0;
    double frameStep_ = 0;
};

} // namespace engine
