#pragma once

namespace engine {

// The scene's clocks. Clocks and the fixed step are doubles so that hours of exact 1/60 s
// frames still give exactly five fixed steps per six frames; deltas are floats, as the game
// uses them.
class Time {
public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr double kDefaultFixedDeltaTime = 0.02;

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    void SetFixedDeltaTime(double step) { fixedDeltaTime_ = step > 0 ? step : fixedDeltaTime_; }

    // Scaled game clock; stands still while the time scale is 0.
    double time() const { return time_; }
    double fixedTime() const { return fixedTime_; }
    // Unscaled clock of the frames, unclamped: what the player waited in real time.
    double realtimeSinceStartup() const { return realtime_; }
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
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double fixedDeltaTime_ = kDefaultFixedDeltaTime;
    double time_ = 0;
    double fixedTime_ = 0;
    double realtime_ = 0;
    double fixedOwed_ = 0;
    long long frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
};

} // namespace engine
