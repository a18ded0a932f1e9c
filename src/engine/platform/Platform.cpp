/*
 * Drives frames for any backend: the public run methods all come down to Run, which performs one
 * frame, and differ only in where the step comes from and when they stop. The quit request is
 * checked between frames, so a frame once begun is finished.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// Keeps a length that is a whole number of frames, give or take rounding, from gaining one.
constexpr double kFrameSlack = 1e-9;
} // namespace

Input& Platform::input() const {
    return scene_.System<Input>();
}

void Platform::RunFrame() {
    Run(BeginFrame());
}

// BeginFrame is still called for the input it takes in; only its returned step is dropped.
void Platform::RunFrame(double step) {
    BeginFrame();
    Run(step);
}

void Platform::Run(double step) {
    frameStep_ = step;
    if (frameListener_)
        frameListener_(step);
    scene_.RunFrame(step);
    Present();
    EndFrame();
    ++framesRun_;
}

void Platform::RunFrames(long long count) {
    for (long long i = 0; i < count && !quitRequested(); ++i)
        RunFrame();
}

void Platform::RunFor(double seconds) {
    if (fixedStep() > 0) {
        RunFrames(FramesFor(seconds, fixedStep()));
        return;
    }
    const double start = Now();
    while (!quitRequested() && Now() - start < seconds)
        RunFrame();
}

void Platform::RunUntilQuit() {
    while (!quitRequested())
        RunFrame();
}

long long Platform::FramesFor(double seconds, double step) {
    // Written as negated comparisons so that NaN also gives 0 frames.
    if (!(seconds > 0) || !std::isfinite(seconds) || !(step > 0))
        return 0;
    const double frames = std::ceil(seconds / step - kFrameSlack);
    constexpr auto kMost = std::numeric_limits<long long>::max();
    // As a double the limit rounds up to 2^63, which no long long holds, hence >= before the cast.
    return frames >= static_cast<double>(kMost) ? kMost : static_cast<long long>(frames);
}

} // namespace engine
