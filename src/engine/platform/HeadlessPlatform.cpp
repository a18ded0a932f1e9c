#include "engine/platform/HeadlessPlatform.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudio.h"
#include "engine/render/Screen.h"

#include <cmath>
#include <limits>
#include <memory>

namespace engine {

namespace {
// Keeps a length that is a whole number of frames, give or take rounding, from gaining one.
constexpr double kFrameSlack = 1e-9;
} // namespace

HeadlessPlatform::HeadlessPlatform(Scene& scene) : scene_(scene) {
    scene_.System<Input>();
    scene_.System<Screen>().SetSize(kScreenWidth, kScreenHeight);
    auto audio = std::make_unique<HeadlessAudio>(scene_.time);
    audio_ = audio.get();
    scene_.System<Audio>().SetBackend(std::move(audio));
}

Input& HeadlessPlatform::input() const {
    return scene_.System<Input>();
}

void HeadlessPlatform::RunFrame() {
    scene_.RunFrame(kFrameSeconds);
    ++framesRun_;
}

void HeadlessPlatform::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i)
        RunFrame();
}

void HeadlessPlatform::RunFor(double seconds) {
    RunFrames(FramesFor(seconds));
}

long long HeadlessPlatform::FramesFor(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        return 0;
    const double frames = std::ceil(seconds / kFrameSeconds - kFrameSlack);
    constexpr auto kMost = std::numeric_limits<long long>::max();
    return frames >= static_cast<double>(kMost) ? kMost : static_cast<long long>(frames);
}

} // namespace engine
