/*
 * Keeps the level texts and the banner in step with the hub. Update rewrites the texts when the
 * level number differs from the last one shown, then asks Waiting whether the banner should be up
 * and acts when that answer changes.
 */
#include "game/widgets/LevelLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/HubUi.h"
#include "game/hero/PlayerManager.h"

namespace game {

std::string LevelLabel::Format(const std::string& text, long long level) {
    static constexpr std::string_view kNumber = "{level}";
    std::string out = text;
    // Replaces only the first "{level}"; a text without one comes back unchanged.
    if (const std::size_t at = out.find(kNumber); at != std::string::npos)
        out.replace(at, kNumber.size(), std::to_string(level));
    return out;
}

bool LevelLabel::Waiting() const {
    const GameManager* hub = GameManager::instance;
    const PlayerManager* hero = hub ? hub->myPlayer : nullptr;
    if (!hero || hero->isStartGame || hero->isDeath || hero->isGameOver)
        return false;
    for (const engine::SceneObject* box : listBoxes)
        if (box && box->IsActive())
            return false;
    return true;
}

void LevelLabel::Update() {
    const GameManager* hub = GameManager::instance;
    if (!hub)
        return;
    // shown_ starts at -1, so the first update with a hub at level 0 or above fills in the texts.
    if (hub->levelNow != shown_) {
        shown_ = hub->levelNow;
        const std::string label = Format(text, shown_);
        if (hud)
            hud->SetText(label);
        if (bannerText)
            bannerText->SetText(label);
    }
    const bool waiting = Waiting();
    // Compared with the last decision, not with the banner's active flag, since a banner on its
    // way out through "Hide" may still be active.
    if (waiting == bannerUp_)
        return;
    bannerUp_ = waiting;
    if (waiting)
        hub::Show(banner);
    else if (banner && banner->IsActiveSelf())
        hub::Close(banner);
}

nlohmann::json LevelLabel::DumpState() const {
    return {{"level", shown_},
            {"text", hud ? nlohmann::json(hud->text) : nlohmann::json(nullptr)},
            {"banner", banner && banner->IsActiveSelf()}};
}

void LevelLabel::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hud);
    map.Remap(banner);
    map.Remap(bannerText);
    for (engine::SceneObject*& box : listBoxes)
        map.Remap(box);
}

} // namespace game
