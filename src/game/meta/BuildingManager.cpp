/*
 * Runs the building screen around one number, the index of the location shown. Activation reads it
 * from the preferences, paging wraps and saves it, and both then go through UpdateShowLocation,
 * which hides the locations, shows and reloads the current one, and resets the panel, the effect
 * and the lock. Whether the upgrade panel opens and the completion effect appears depends on what
 * the locations report about their elements. Paging, opening the panel, completion and purchases
 * are also emitted as scene events while something listens.
 */
#include "game/meta/BuildingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/meta/BuildingElements.h"
#include "game/meta/BuildingLocations.h"

#include <algorithm>

namespace game {

namespace {

// A null object is skipped, so callers can pass parts of the screen without testing them.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

} // namespace

// Binds the names by which content calls these methods, such as the op of a button. Renaming one
// here breaks the content that uses it.
void BuildingManager::RegisterOperations(engine::Operations& ops) {
    ops.Add<BuildingManager>("UpdateShowLocation", &BuildingManager::UpdateShowLocation);
    ops.Add<BuildingManager>("ButtonNext", &BuildingManager::ButtonNext);
    ops.Add<BuildingManager>("ButtonBack", &BuildingManager::ButtonBack);
    ops.Add<BuildingManager>("ButtonBuild", &BuildingManager::ButtonBuild);
    ops.Add<BuildingManager>("ButtonClose", &BuildingManager::ButtonClose);
    ops.Add<BuildingManager>("CheckLockPanel", &BuildingManager::CheckLockPanel);
    ops.Add<BuildingManager>("CheckComplete", &BuildingManager::CheckComplete);
    ops.Add<BuildingManager>("DoubleTap", &BuildingManager::DoubleTap);
    ops.Add<BuildingManager>("SwipeLeft", &BuildingManager::SwipeLeft);
    ops.Add<BuildingManager>("SwipeRight", &BuildingManager::SwipeRight);
    ops.Add<BuildingManager>("SwipeUp", &BuildingManager::SwipeUp);
    ops.Add<BuildingManager>("SwipeDown", &BuildingManager::SwipeDown);
}

// A saved location this game could not have written (below 0, or past the list after the
// content lost locations) is taken as the nearest one, so the screen always shows a location.
void BuildingManager::OnActivated() {
    const int saved = scene().System<engine::Prefs>().GetInt(SaveKeys::IndexLocationNow, 0);
    // With 4 locations a saved 7 becomes 3 and a saved -2 becomes 0. The inner max keeps the upper
    // bound at 0 for an empty list, because std::clamp needs its low bound not to exceed its high
    // one.
    locationNow_ = std::clamp(saved, 0, std::max(LocationCount() - 1, 0));
    Trace("show", {{"location", locationNow_}});
    UpdateShowLocation();
    ShowMoney();
}

// Null for an empty list and also when the entry itself is null, so callers have to test the
// result.
BuildingLocations* BuildingManager::LocationShown() const {
    if (locationNow_ < 0 || locationNow_ >= LocationCount())
        return nullptr;
    return listLocations[static_cast<std::size_t>(locationNow_)];
}

// A panel left open on the location paged away from is closed too, so that coming back to it
// never finds it open.
void BuildingManager::UpdateShowLocation() {
    // Hiding the whole list first means it does not matter which location was shown before.
    for (BuildingLocations* location : listLocations)
        if (location) {
            location->sceneObject().SetActive(false);
            SetShown(location->panelBuilding, false);
        }
    BuildingLocations* shown = LocationShown();
    if (shown) {
        shown->sceneObject().SetActive(true);
        for (BuildingElements* element : shown->listElements)
            if (element)
                element->LoadData();
    }
    // The index starts at 0 but the text counts from 1: index 0 of 4 reads "1/4".
    if (textNumPage)
        textNumPage->SetText(std::to_string(locationNow_ + 1) + "/" +
                             std::to_string(LocationCount()));
    // Brings back the closed state, with the build control visible and the balance refreshed,
    // before the lock is judged for the new index.
    ButtonClose();
    SetShown(effectComplete, false);
    CheckLockPanel();
}

void BuildingManager::ButtonNext() {
    if (LocationCount() == 0)
        return;
    // Wraps past the end: with 4 locations, 3 goes to 4 and from there to 0.
    ++locationNow_;
    if (locationNow_ >= LocationCount())
        locationNow_ = 0;
    Trace("next", {{"location", locationNow_}});
    SaveLocation();
    UpdateShowLocation();
}

void BuildingManager::ButtonBack() {
    // Without this test an empty list would wrap to index -1 and save it.
    if (LocationCount() == 0)
        return;
    --locationNow_;
    if (locationNow_ < 0)
        locationNow_ = LocationCount() - 1;
    Trace("back", {{"location", locationNow_}});
    SaveLocation();
    UpdateShowLocation();
}

void BuildingManager::SaveLocation() {
    engine::Prefs& prefs = scene().System<engine::Prefs>();
    prefs.SetInt(SaveKeys::IndexLocationNow, locationNow_);
    // Flushed with every page turn, so the saved index does not wait for some later save.
    prefs.Flush();
}

// The lock panel covers the build control, but a tap can still reach it (a script, the frame a
// page turns), so a locked location's panel never opens: its elements cannot be bought before
// the location before is complete.
void BuildingManager::ButtonBuild() {
    BuildingLocations* shown = LocationShown();
    if (!shown || IsLocked(locationNow_))
        return;
    Trace("open", {{"location", locationNow_}});
    SetShown(shown->panelBuilding, true);
    SetShown(bgTitle, true);
    SetShown(butClose, true);
    SetShown(butBuild, false);
    for (BuildingElements* element : shown->listElements)
        if (element)
            element->LoadData();
}

// Also serves UpdateShowLocation as its reset step, so it has to work when no panel is open and
// when no location is shown.
void BuildingManager::ButtonClose() {
    if (BuildingLocations* shown = LocationShown())
        SetShown(shown->panelBuilding, false);
    SetShown(bgTitle, false);
    SetShown(butClose, false);
    SetShown(butBuild, true);
    ShowMoney();
}

void BuildingManager::ShowMoney() {
    const GameManager* hub = GameManager::instance;
    // Without a hub or a text the label keeps what it had.
    if (textTotalMoney && hub)
        textTotalMoney->SetText("You have " +
                                GameManager::ShowMoneyText(static_cast<float>(hub->totalScore)));
}

// Looks at the direct predecessor alone: location 2 depends on location 1, not on 0. AllMaxUpgrade
// reloads counts from the saved progress, so the answer holds even if the predecessor has not been
// shown yet. An index outside the list, or a null predecessor, counts as unlocked.
bool BuildingManager::IsLocked(int location) const {
    if (location <= 0 || location >= LocationCount())
        return false;
    const BuildingLocations* before = listLocations[static_cast<std::size_t>(location - 1)];
    return before && !before->AllMaxUpgrade();
}

void BuildingManager::CheckLockPanel() {
    SetShown(lockPanel, IsLocked(locationNow_));
}

// Does nothing while an element of the shown location is unfinished. The effect is switched off
// again by UpdateShowLocation.
void BuildingManager::CheckComplete() {
    const BuildingLocations* shown = LocationShown();
    if (!shown || !shown->AllMaxUpgrade())
        return;
    Trace("complete", {{"location", locationNow_}});
    SetShown(effectComplete, true);
}

// "complete" tells whether the effect object is switched on, not whether the elements are at their
// last level. "locked" goes through IsLocked, so a dump can reload counts of the location before,
// but not of the elements it lists.
nlohmann::json BuildingManager::DumpState() const {
    nlohmann::json elements = nlohmann::json::array();
    const BuildingLocations* shown = LocationShown();
    if (shown)
        for (const BuildingElements* element : shown->listElements)
            if (element)
                elements.push_back(element->DumpState());
    // Counts are loaded when the screen shows a location: before that they read 0.
    return {{"shown", sceneObject().IsActive()},
            {"locationNow", locationNow_},
            {"locations", LocationCount()},
            {"locked", IsLocked(locationNow_)},
            {"complete", effectComplete && effectComplete->IsActiveSelf()},
            {"panelOpen", shown && shown->panelBuilding && shown->panelBuilding->IsActiveSelf()},
            {"elements", elements}};
}

// Reads the element's count at the moment of the call, so a caller that wants the new level in the
// trace must raise the count first.
void BuildingManager::TraceUpgrade(const BuildingElements& element, float cost) {
    Trace("upgrade", {{"location", locationNow_},
                      {"element", element.nameElement},
                      {"indexUpgrade", element.indexUpgrade()},
                      {"cost", cost}});
}

// Takes the fields by value because "do" is added to them: a page turn is emitted as {"location":
// 2, "do": "next"}.
void BuildingManager::Trace(const char* what, nlohmann::json fields) {
    engine::Scene& s = scene();
    if (!s.events.listening())
        return;
    fields["do"] = what;
    s.events.Emit("building", fields);
}

void BuildingManager::Log(const std::string& line) {
    engine::Log::Debug(line);
    engine::Scene& s = scene();
    if (s.events.listening())
        s.events.Emit("log", {{"line", line}});
}

// A new pointer member has to be added here too, or it would keep pointing at the old object after
// a remap.
void BuildingManager::RemapReferences(const engine::ReferenceMap& map) {
    for (BuildingLocations*& location : listLocations)
        map.Remap(location);
    map.Remap(butNext);
    map.Remap(butBack);
    map.Remap(butBuild);
    map.Remap(butClose);
    map.Remap(bgTitle);
    map.Remap(textNumPage);
    map.Remap(textTotalMoney);
    map.Remap(effectComplete);
    map.Remap(lockPanel);
}

} // namespace game
