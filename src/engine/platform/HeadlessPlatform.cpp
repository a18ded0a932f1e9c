/*
 * Gives the scene its input, screen size and recording audio backend, then answers size queries
 * from the scene's Screen and time queries from the steady clock.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudio.h"
#include "engine/render/Screen.h"

#include <chrono>
#include <memory>

namespace engine {

HeadlessPlatform::HeadlessPlatform(Scene& scene) : Platform(scene) {
    scene.System<Input>();
    scene.System<Screen>().SetSize(kScreenWidth, kScreenHeight);
    auto audio = std::make_unique<HeadlessAudio>(scene.time);
    // The pointer is taken before the move, which leaves the unique_ptr null; the Audio system
    // receives the ownership.
    audio_ = audio.get();
    scene.System<Audio>().SetBackend(std::move(audio));
}

// The scene's Screen, which a replay may have set to its recording's size.
int HeadlessPlatform::screenWidth() const {
    return scene().System<Screen>().width();
}

int HeadlessPlatform::screenHeight() const {
    return scene().System<Screen>().height();
}

double HeadlessPlatform::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace engine
