/*
 * Follows the hero's height against the finish line of the current map and places two markers
 * along the bar. Update drives it all: it starts a new try when the hub's map or level changes,
 * looks for the finish line until it has one, then measures the hero and moves the markers.
 * StartTry must run before the search and the measuring, because it resets the finish and the best
 * of the current try.
 */
#include "game/widgets/HeightBar.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIRect.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"

#include <algorithm>

namespace game {

namespace {

// The finish line of a map copy: its object tagged "LineWin", wherever the map put it.
const engine::SceneObject* FinishLine(const engine::SceneObject& object) {
    if (object.tag() == "LineWin")
        return &object;
    // Searches depth first, so with several tagged objects the first one in child order is used.
    for (int i = 0; i < object.childCount(); ++i)
        if (const engine::SceneObject* found = FinishLine(object.GetChild(i)))
            return found;
    return nullptr;
}

} // namespace

float HeightBar::Progress(float height, float finish) {
    // Also catches a NaN finish, and keeps the division below away from zero.
    if (!(finish > 0))
        return 0;
    return std::clamp(height / finish, 0.0f, 1.0f);
}

void HeightBar::StartTry(engine::SceneObject* map, int level) {
    // The try that just ended is folded in before bestNow_ is cleared: tries reaching 12 and then
    // 9 leave 12 as the mark for the third.
    if (level == level_) {
        // Only a try that left the ground has a height worth marking.
        if (bestNow_ > 0)
            bestEarlier_ = std::max(bestEarlier_, bestNow_);
    } else {
        bestEarlier_ = -1;
    }
    level_ = level;
    map_ = map ? map->Ref() : engine::ObjectRef{};
    finish_ = 0;
    bestNow_ = 0;
}

void HeightBar::FindFinish() {
    const engine::SceneObject* map = map_.get();
    const engine::SceneObject* line = map ? FinishLine(*map) : nullptr;
    if (!line)
        return; // a built map spawns its line when it first runs
    finish_ = line->transform().position().y;
    engine::Scene& s = scene();
    if (s.events.listening())
        s.events.Emit("height", {{"level", level_},
                                 {"finish", finish_},
                                 {"best", bestEarlier_ < 0 ? nlohmann::json(nullptr)
                                                           : nlohmann::json(bestEarlier_)}});
}

void HeightBar::Place(engine::SceneObject* marker, float progress) const {
    if (!marker)
        return;
    const auto* bar = sceneObject().GetComponent<engine::UIRect>();
    const float length = bar ? bar->height : 0;
    engine::Vec3 at = marker->transform().localPosition();
    // Progress is measured from the bar's middle: on a bar 200 high, 0 gives -100, 0.25 gives -50
    // and 1 gives 100. The marker's other coordinates are kept.
    at.y = (progress - 0.5f) * length;
    marker->transform().SetLocalPosition(at);
}

void HeightBar::Update() {
    const GameManager* hub = GameManager::instance;
    if (!hub)
        return;
    engine::SceneObject* map = hub->CurrentMap();
    // The level is compared too, so a new level number starts a new try even if the map is the
    // same object.
    if (map != map_.get() || hub->levelNow != level_)
        StartTry(map, hub->levelNow);
    if (!(finish_ > 0))
        FindFinish();

    const PlayerManager* player = hub->myPlayer;
    height_ = player ? std::max(player->transform().position().y, 0.0f) : 0;
    bestNow_ = std::max(bestNow_, height_);
    Place(hero, Progress(height_, finish_));

    // Needs a known finish as well, so the mark stays hidden at the start of a try rather than
    // standing at the bottom of the bar.
    const bool marked = bestEarlier_ > 0 && finish_ > 0;
    if (best) {
        if (best->IsActiveSelf() != marked)
            best->SetActive(marked);
        if (marked)
            Place(best, Progress(bestEarlier_, finish_));
    }
}

nlohmann::json HeightBar::DumpState() const {
    return {{"finish", finish_},
            {"height", height_},
            {"progress", Progress(height_, finish_)},
            {"best", bestEarlier_ < 0 ? nlohmann::json(nullptr) : nlohmann::json(bestEarlier_)}};
}

void HeightBar::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hero);
    map.Remap(best);
}

} // namespace game
