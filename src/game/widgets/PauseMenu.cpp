/*
 * Switches the game between paused and running and keeps the pause box in step. The buttons and
 * Escape go through PauseGame and ResumeGame, which ask the scene's GamePause to change and, only
 * if it answers true, have its menu run UpdateBox. UpdateBox reads the pause state afresh instead
 * of being told it, so it also serves when the menu is activated or deactivated.
 */
#include "game/widgets/PauseMenu.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/widgets/GamePause.h"

namespace game {

namespace {

void ShowMenu(const GamePause& pause) {
    if (PauseMenu* menu = pause.menu())
        menu->UpdateBox();
}

} // namespace

void PauseGame(engine::Scene& scene) {
    auto& pause = scene.System<GamePause>();
    if (pause.Pause())
        ShowMenu(pause);
}

void ResumeGame(engine::Scene& scene) {
    auto& pause = scene.System<GamePause>();
    if (pause.Resume())
        ShowMenu(pause);
}

void PauseMenu::RegisterOperations(engine::Operations& ops) {
    ops.Add<PauseMenu>("ButPause", &PauseMenu::ButPause);
    ops.Add<PauseMenu>("ButResume", &PauseMenu::ButResume);
}

void PauseMenu::OnActivated() {
    scene().System<GamePause>().Attach(*this);
    UpdateBox();
}

void PauseMenu::OnDeactivated() {
    if (auto* pause = scene().FindSystem<GamePause>())
        pause->Detach(*this);
    // A menu going away with its scene leaves the box to go with it.
    if (!sceneObject().destroyed())
        UpdateBox();
}

void PauseMenu::Update() {
    const auto* input = scene().FindSystem<engine::Input>();
    if (!input || !input->GetKeyDown(engine::Key::Escape))
        return;
    if (IsGamePaused(scene()))
        ResumeGame(scene());
    else
        PauseGame(scene());
}

void PauseMenu::ButPause() {
    PauseGame(scene());
}

void PauseMenu::ButResume() {
    ResumeGame(scene());
}

void PauseMenu::UpdateBox() {
    const bool paused = IsGamePaused(scene());
    // The order matters: the listed boxes go before the pause box opens, and come back only after
    // it has closed.
    if (paused)
        HideBoxes();
    if (boxPause && boxPause->IsActiveSelf() != paused)
        boxPause->SetActive(paused);
    if (!paused)
        RestoreBoxes();
}

void PauseMenu::HideBoxes() {
    // Only boxes open now are noted, so one that was closed before the pause stays closed after
    // it. A second call finds the boxes already hidden inactive and does not note them twice.
    for (engine::SceneObject* box : listBoxes)
        if (box && box != boxPause && box->IsActiveSelf()) {
            hidden_.push_back(box->Ref());
            box->SetActive(false);
        }
}

void PauseMenu::RestoreBoxes() {
    // Taken first: showing a box may run code that pauses again.
    std::vector<engine::ObjectRef> boxes = std::move(hidden_);
    // A moved-from vector has no promised contents, so it is emptied explicitly before the next
    // pause adds to it.
    hidden_.clear();
    for (const engine::ObjectRef& ref : boxes)
        if (engine::SceneObject* box = ref.get())
            box->SetActive(true);
}

void PauseMenu::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(boxPause);
    for (engine::SceneObject*& box : listBoxes)
        map.Remap(box);
}

} // namespace game
