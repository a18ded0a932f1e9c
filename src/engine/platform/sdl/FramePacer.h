#pragma once

namespace engine {

// Keeps windowed frames at a steady rate. With vsync on a display whose refresh matches the
// target rate, presenting already waits for the display and the pacer only watches: if
// presents stop blocking (a driver that ignores vsync, a hidden window), it falls back to its
// timer for good. Otherwise the timer paces: frames are due on a fixed grid of 1 / rate
// seconds, so an early wake-up or a slow frame does not shift the ones after it; a frame more
// than one period late starts a new grid rather than rushing to catch up.
class FramePacer {
public:
    static constexpr int kDefaultRate = 60;
    // Frames in a row that must come back early before vsync is judged not to wait.
    static constexpr int kEarlyFramesToDistrust = 20;

    // Rates of 0 or less (the engine's "unset", -1) mean the default.
    static double PeriodOf(int targetFrameRate);

    void SetVsync(bool trusted) { vsync_ = trusted; }
    bool vsync() const { return vsync_; }

    // Called once a frame, right after presenting, with the time now in seconds; gives how
    // long to sleep before the next frame. A frame that presented nothing (the picture was
    // the same) did not wait for the display: with vsync it waits on the display's rhythm
    // instead, to the next period after the last present, and does not count as early.
    double Wait(double now, int targetFrameRate, bool presented = true);

private:
    bool VsyncWaits(double now, double period);

    bool vsync_ = false;
    double next_ = -1;
    double lastPresent_ = -1;
    int earlyFrames_ = 0;
};

} // namespace engine
