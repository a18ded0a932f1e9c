/*
 * Works out the pause after each frame, from the last present while vsync_ is on and from the grid
 * in next_ when it is off.
 */
#include "engine/platform/sdl/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

double FramePacer::PeriodOf(int targetFrameRate) {
    return 1.0 / (targetFrameRate > 0 ? targetFrameRate : kDefaultRate);
}

double FramePacer::Wait(double now, int targetFrameRate, bool presented) {
    const double period = PeriodOf(targetFrameRate);
    if (vsync_ && !presented && lastPresent_ >= 0) {
        // With a period of 0.02 s and 0.05 s since the last present, floor(2.5) + 1 = 3 periods,
        // so 0.01 s remain.
        const double periods = std::floor((now - lastPresent_) / period) + 1;
        return std::max(0.0, lastPresent_ + periods * period - now);
    }
    if (vsync_ && VsyncWaits(now, period))
        return 0;
    if (next_ < 0 || now > next_ + period)
        next_ = now;
    next_ += period;
    return std::max(0.0, next_ - now);
}

bool FramePacer::VsyncWaits(double now, double period) {
    const bool early = lastPresent_ >= 0 && now - lastPresent_ < 0.75 * period;
    lastPresent_ = now;
    earlyFrames_ = early ? earlyFrames_ + 1 : 0;
    if (earlyFrames_ < kEarlyFramesToDistrust)
        return true;
    // Wait goes on to the timer in this same call.
    vsync_ = false;
    return false;
}

} // namespace engine
