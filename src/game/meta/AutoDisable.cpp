/*
 * Runs a switch-off timer tied to the object's activation, and handles the end of a building
 * effect. Both handlers are also registered as operations by name.
 */
#include "game/meta/AutoDisable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameManager.h"
#include "game/meta/BuildingManager.h"

namespace game {

void AutoDisable::RegisterOperations(engine::Operations& ops) {
    ops.Add<AutoDisable>("DisableMe", &AutoDisable::DisableMe);
    ops.Add<AutoDisable>("PlayFinishBuilding", &AutoDisable::PlayFinishBuilding);
}

void AutoDisable::OnActivated() {
    if (timeSet == 0)
        return;
    // Drops a call still pending, so the full timeSet counts from the latest activation.
    CancelCall("DisableMe");
    CallLater("DisableMe", timeSet, [this] { DisableMe(); });
}

void AutoDisable::OnDeactivated() {
    CancelCall("DisableMe");
}

void AutoDisable::DisableMe() {
    sceneObject().SetActive(false);
}

void AutoDisable::PlayFinishBuilding() {
    GameManager* hub = GameManager::instance;
    if (auto* source = sceneObject().GetComponent<engine::AudioSource>(); source && hub) {
        source->SetClip(hub->audioFinishBuild);
        source->Play();
    }
    // Kept apart from the sound, so an object without an AudioSource still triggers the completion
    // check.
    if (hub && hub->myBuilding)
        hub->myBuilding->CheckComplete();
}

} // namespace game
