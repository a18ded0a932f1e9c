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
    const double clamped = std::min(rawDelta, static_cast<double>(kMaximumDeltaTime));
    const double scaled = clamped * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(clamped);
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    fixedOwed_ += scaled;
    ++frameCount_;
}

bool Time::TakeFixedStep() {
    if (fixedOwed_ + kEpsilon < fixedDeltaTime_)
        return false;
    fixedOwed_ = std::max(0.0, fixedOwed_ - fixedDeltaTime_);
    fixedTime_ += fixedDeltaTime_;
    return true;
}

} // namespace engine
