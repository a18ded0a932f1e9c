#pragma once

#include "engine/core/Scene.h"

namespace game {

class PauseMenu;

// The scene's pause: the game clock stopped, all audio held and the play area deaf, with the
// time scale and the audio pause of before kept for the resume. PauseGame and ResumeGame
// (PauseMenu.h) drive it; the enabled PauseMenu shows it. Without an enabled PauseMenu there is
// nothing to resume from, so the game does not pause.
//
// While paused it keeps the clock at 0: a time scale that the game sets meanwhile (the end of
// a rewarded video) is what the resume brings back. The sound toggle goes through
// SetAudioPaused, so its choice is kept for the resume too.
class GamePause : public engine::SceneSystem {
public:
    explicit GamePause(engine::Scene& scene) : scene_(scene) {}
    // Before the Late phase, so that no clock runs in a frame that began paused.
    Phase phase() const override { return Phase::Tweens; }
    void Step(engine::Scene& scene, float frameTime) override;

    bool paused() const { return paused_; }
    // Both return whether anything changed; each reports "pause" or "resume" to the trace.
    bool Pause();
    bool Resume();

    // The audio pause the game wants: set now, or at the resume while paused.
    void SetAudioPaused(bool audioPaused);

    // The menu that shows the pause; the one enabled last wins. Forgetting the menu while
    // paused resumes, so that the game is never left paused without a way back.
    void Attach(PauseMenu& menu) { menu_ = &menu; }
    void Detach(const PauseMenu& menu);
    PauseMenu* menu() const { return menu_; }

private:
    void Trace(const char* event) const;

    engine::Scene& scene_;
    PauseMenu* menu_ = nullptr;
    bool paused_ = false;
    float timeScale_ = 1;
    bool audioPaused_ = false;
};

// Whether the scene is paused; a scene that never paused is not.
bool IsGamePaused(const engine::Scene& scene);

} // namespace game
