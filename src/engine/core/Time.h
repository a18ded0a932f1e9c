#pragma once

namespace engine {

// The scene's clocks. Clocks and the fixed step are doubles so that hours of exact 1/60 s
// frames still give exactly five fixed steps per six frames; deltas are floats, as the game
// uses them.
class Time {
public:
    static constexpr float kMaximumFrameTime = 1.0f / 3.0f;
    static constexpr double kDefaultFixedStep = 0.02;

    float frameTime() const { return frameTime_; }
    float realFrameTime() const { return realFrameTime_; }
    float fixedStep() const { return static_cast<float>(fixedStep_); }
    void SetFixedStep(double step) { fixedStep_ = step > 0 ? step : fixedStep_; }

    // Scaled game clock; stands still while the time scale is 0.
    double time() const { return time_; }
    double fixedTime() const { return fixedTime_; }
    // Unscaled clock of the frames, unclamped: what the player waited in real time.
    double realTime() const { return realtime_; }
    long long frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Advances the clocks for a new frame of rawDelta real seconds.
    void BeginFrame(double rawDelta);
    // Takes the next fixed step out of the scaled time owed, if a whole one is owed.
    bool TakeFixedStep();

private:
    float frameTime_ = 0;
    float realFrameTime_ = 0;
    double fixedStep_ = kDefaultFixedStep;
    double time_ = 0;
    double fixedTime_ = 0;
    double realtime_ = 0;
    double fixedOwed_ = 0;
    long long frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
};

} // namespace engine
