#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// Slack for comparing sums of 1/60 s against 0.02 s steps: exact frames must give exact steps.
constexpr double kEpsilon = 1e-9;
} // namespace

void Time::BeginFrame(double rawDelta) {
    rawDelta = std::max(0.0, rawDelta);
    realtime_ += rawDelta;
    const double clamped = std::min(rawDelta, static_cast<double>(kMaximumFrameTime));
    const double scaled = clamped * timeScale_;
    realFrameTime_ = static_cast<float>(clamped);
    frameTime_ = static_cast<float>(scaled);
    time_ += scaled;
    fixedOwed_ += scaled;
    ++frameCount_;
}

bool Time::TakeFixedStep() {
    if (fixedOwed_ + kEpsilon < fixedStep_)
        return false;
    fixedOwed_ = std::max(0.0, fixedOwed_ - fixedStep_);
    fixedTime_ += fixedStep_;
    return true;
}

} // namespace engine
