#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace engine {
class SceneObject;
class Scene;
} // namespace engine

namespace game {

// Pauses the game: opens the pause box, stops the game clock (time scale 0, the scale of before
// kept), holds all audio (the sound toggle's choice kept) and makes the play area ignore input.
// Does nothing when the game is already paused, or when the scene has no enabled PauseMenu to
// resume from. Safe to call from anywhere: the pause button, Escape, the window losing focus.
void PauseGame(engine::Scene& scene);

// Closes the pause box and brings back the time scale and the audio of before the pause.
// Does nothing when the game is not paused.
void ResumeGame(engine::Scene& scene);

// The pause box and its keys: Escape pauses and resumes, the pause button (ButPause) and the
// box's resume button (ButResume) do the same. The box is a UI object shown exactly while the
// game is paused; animations stand still at time scale 0, so it is switched on and off without
// a "Show" animation. The box should cover the screen with a control of its own, so that no
// control below it can be tapped while paused. The listed boxes that are open when the game
// pauses are hidden under it, so that it shows alone, and come back as they were on resume.
class PauseMenu : public engine::Component {
public:
    engine::SceneObject* boxPause = nullptr;
    std::vector<engine::SceneObject*> listBoxes;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void OnActivated() override;
    void OnDeactivated() override;
    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    void ButPause();
    void ButResume();

    // Shows the box exactly while the game is paused.
    void UpdateBox();

private:
    void HideBoxes();
    void RestoreBoxes();

    std::vector<engine::ObjectRef> hidden_; // the listed boxes this pause hid
};

} // namespace game
