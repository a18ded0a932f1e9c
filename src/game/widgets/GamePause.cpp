/*
 * Holds the clock and the audio while paused and gives back the kept values on resume. Pause
 * stores both, Step and SetAudioPaused update the stored copies during the pause, and Resume
 * applies them.
 */
#include "game/widgets/GamePause.h"

#include "engine/audio/Audio.h"

namespace game {

bool IsGamePaused(const engine::Scene& scene) {
    const auto* pause = scene.FindSystem<GamePause>();
    return pause && pause->paused();
}

void GamePause::Step(engine::Scene&, float) {
    // A scale already at 0 is skipped, so the pause's own 0 never replaces the value kept for the
    // resume.
    if (!paused_ || scene_.time.timeScale() == 0)
        return;
    timeScale_ = scene_.time.timeScale();
    scene_.time.SetTimeScale(0);
}

bool GamePause::Pause() {
    if (paused_ || !menu_)
        return false;
    paused_ = true;
    timeScale_ = scene_.time.timeScale();
    scene_.time.SetTimeScale(0);
    auto& audio = scene_.System<engine::Audio>();
    // Read before SetPaused, or the resume would bring back the pause's own hold.
    audioPaused_ = audio.paused();
    audio.SetPaused(true);
    Trace("pause");
    return true;
}

bool GamePause::Resume() {
    if (!paused_)
        return false;
    paused_ = false;
    scene_.time.SetTimeScale(timeScale_);
    scene_.System<engine::Audio>().SetPaused(audioPaused_);
    Trace("resume");
    return true;
}

void GamePause::SetAudioPaused(bool audioPaused) {
    if (paused_)
        audioPaused_ = audioPaused;
    else
        scene_.System<engine::Audio>().SetPaused(audioPaused);
}

void GamePause::Detach(const PauseMenu& menu) {
    // A menu that a later Attach has replaced must not end the pause now shown by its successor.
    if (menu_ != &menu)
        return;
    Resume();
    menu_ = nullptr;
}

void GamePause::Trace(const char* event) const {
    if (scene_.events.listening())
        scene_.events.Emit(event);
}

} // namespace game
