#include "game/meta/BuildingElements.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/meta/BuildingManager.h"

#include <algorithm>

namespace game {

namespace {

void PlayIfShown(engine::SceneObject* object, const char* state) {
    if (!object || !object->IsActive())
        return;
    if (auto* clipPlayer = object->GetComponent<engine::ClipPlayer>())
        clipPlayer->Play(state);
}

} // namespace

void BuildingElements::RegisterOperations(engine::Operations& ops) {
    ops.Add<BuildingElements>("ButtonUpgrade", &BuildingElements::ButtonUpgrade);
    ops.Add<BuildingElements>("LoadData", &BuildingElements::LoadData);
}

std::string BuildingElements::SaveKey() const {
    return std::string(SaveKeys::Upgraded) + nameElement;
}

// A count this game never writes (below 0, or above the levels after the content lost some) is
// taken as the nearest one it could have written, so the element never indexes past its list.
void BuildingElements::LoadIndexUpgraded() {
    const int saved = scene().System<engine::Prefs>().GetInt(SaveKey(), indexUpgrade_);
    indexUpgrade_ = std::clamp(saved, 0, LevelCount());
}

void BuildingElements::LoadData() {
    if (effectBuilding)
        effectBuilding->SetActive(false);
    LoadIndexUpgraded();
    for (int k = 0; k < indexUpgrade_; ++k) {
        engine::SceneObject* display = listLevel[static_cast<std::size_t>(k)].display;
        if (!display)
            continue;
        display->SetActive(k == indexUpgrade_ - 1);
        PlayIfShown(display, "Idle");
    }
    for (const ElementsLevel& level : listLevel)
        ShowIcon(level, false);

    const bool max = IsMaxUpgrade();
    for (int k = 0; k < (max ? LevelCount() : indexUpgrade_); ++k)
        ShowIcon(listLevel[static_cast<std::size_t>(k)], true);
    if (max) {
        if (textCost)
            textCost->SetText("MAX");
        if (butUpgrade)
            butUpgrade->SetInteractable(false);
        return;
    }
    const float cost = listLevel[static_cast<std::size_t>(indexUpgrade_)].cost;
    if (textCost)
        textCost->SetText(GameManager::ShowMoneyText(cost));
    const GameManager* hub = GameManager::instance;
    if (butUpgrade)
        butUpgrade->SetInteractable(hub && hub->totalScore >= cost);
}

void BuildingElements::ShowIcon(const ElementsLevel& level, bool bought) const {
    if (!level.icon)
        return;
    level.icon->SetActive(true);
    if (auto* image = level.icon->GetComponent<engine::Image>())
        image->SetEnabled(!bought);
    if (level.icon->childCount() > 0)
        level.icon->GetChild(0).SetActive(bought);
}

bool BuildingElements::IsMaxUpgrade() const {
    return indexUpgrade_ >= LevelCount();
}

// The control is disabled when the balance is short or every level is bought, but a tap can
// still arrive (a script, a tap in the frame the control changes), so the purchase checks both
// itself: the balance never goes below 0 and the count never passes the last level.
void BuildingElements::ButtonUpgrade() {
    GameManager* hub = GameManager::instance;
    if (!hub || IsMaxUpgrade())
        return;
    const ElementsLevel& level = listLevel[static_cast<std::size_t>(indexUpgrade_)];
    if (hub->totalScore < level.cost)
        return;
    hub->totalScore -= level.cost;
    hub->SaveTotalScore();
    if (hub->myBuilding)
        hub->myBuilding->ButtonClose();
    if (indexUpgrade_ >= 1)
        PlayIfShown(listLevel[static_cast<std::size_t>(indexUpgrade_ - 1)].display, "Hide");
    if (level.display) {
        level.display->SetActive(true);
        PlayIfShown(level.display, "Show");
    }
    // Switched off first, so that a purchase while the last effect still plays starts it over
    // and its end (the finish sound, the completion check) comes for this purchase too.
    if (effectBuilding) {
        effectBuilding->SetActive(false);
        effectBuilding->SetActive(true);
    }
    ++indexUpgrade_;
    engine::Prefs& prefs = scene().System<engine::Prefs>();
    prefs.SetInt(SaveKey(), indexUpgrade_);
    prefs.Flush();
    if (hub->myBuilding)
        hub->myBuilding->TraceUpgrade(*this, level.cost);
}

nlohmann::json BuildingElements::DumpState() const {
    nlohmann::json cost = nullptr;
    if (!IsMaxUpgrade())
        cost = listLevel[static_cast<std::size_t>(indexUpgrade_)].cost;
    return {{"nameElement", nameElement},
            {"indexUpgrade", indexUpgrade_},
            {"levels", LevelCount()},
            {"cost", cost},
            {"canUpgrade", butUpgrade && butUpgrade->interactable()}};
}

void BuildingElements::RemapReferences(const engine::ReferenceMap& map) {
    for (ElementsLevel& level : listLevel) {
        map.Remap(level.icon);
        map.Remap(level.display);
    }
    map.Remap(effectBuilding);
    map.Remap(butUpgrade);
    map.Remap(textCost);
}

} // namespace game
