// GameManager's scoring operations: the score and multiplier of a run, the power-up icons, slot
// payouts into the balance, and the texts of score and money. The arithmetic is ScoreRules'.
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/HubUi.h"
#include "game/flow/SaveKeys.h"
#include "game/scoring/EffectUpScore.h"
#include "game/scoring/ScoreRules.h"
#include "game/scoring/ScoreText.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace game {

namespace {

using namespace hub;

// What the score and the multiplier became, for the trace: the "op" lines only say what ran.
void Report(engine::Scene& scene, const char* event, nlohmann::json fields) {
    // The guard saves only the sending: the caller has already built the JSON fields by the time
    // this runs.
    if (scene.events.listening())
        scene.events.Emit(event, std::move(fields));
}

} // namespace

// Gives scripts and scene controls these methods by name. The strings are what content refers to,
// so renaming one breaks its bindings. UpdateScore takes a position and is not offered here.
void GameManager::RegisterScoringOperations(engine::Operations& ops) {
    ops.Add<GameManager>("UpdateBonus", &GameManager::UpdateBonus);
    ops.Add<GameManager>("ShowCancelBonus", &GameManager::ShowCancelBonus);
    ops.Add<GameManager>("HideCancelBonus", &GameManager::HideCancelBonus);
    ops.Add<GameManager>("ShowItem", &GameManager::ShowItem);
    ops.Add<GameManager>("HideItem", &GameManager::HideItem);
    ops.Add<GameManager>("BonusSlotScore", &GameManager::BonusSlotScore);
    ops.Add<GameManager>("SetSlotScoreNow", &GameManager::SetSlotScoreNow);
}

// Adds one gain to the run's score, using the level and the multiplier as they stand now, then
// refreshes the score panel. A multiplier raised afterwards by UpdateBonus affects only later
// gains.
void GameManager::UpdateScore(engine::Vec3 pointEffect) {
    Trace("UpdateScore", {{"x", pointEffect.x}, {"y", pointEffect.y}});
    const int add = ScoreRules::PointsFor(levelNow, bonusNow);
    scoreNow = ScoreRules::Sum(scoreNow, add);
    Report(scene(), "score", {{"scoreNow", scoreNow}, {"add", add}, {"bonusNow", bonusNow}});
    if (panelScore && !panelScore->IsActiveSelf())
        panelScore->SetActive(true);
    SetLabel(LabelAt(panelScore, {1}), ShowScore(static_cast<float>(scoreNow), false));
    PlayState(panelScore, "Play");
    // With a multiplier of 1 there is nothing to announce. From 2 upwards a marker such as "x2"
    // appears at the given point.
    if (bonusNow < 2 || !effectBonus)
        return;
    engine::Scene& s = scene();
    engine::SceneObject& marker = s.Spawn(*effectBonus, pointEffect, 0);
    SetLabel(LabelAt(&marker, {0}), "x" + std::to_string(bonusNow));
    // Each gain spawns its own marker, so each is given one second to live; otherwise they would
    // pile up during a run.
    s.Destroy(marker, 1.0f);
}

void GameManager::UpdateBonus(int timeEatCoin) {
    Trace("UpdateBonus", {{"timeEatCoin", timeEatCoin}});
    const int bonus = ScoreRules::BonusAfter(bonusNow, timeEatCoin);
    // An unchanged multiplier stops here, so the panel's animation is not restarted and no event
    // is sent for each coin.
    if (bonus == bonusNow)
        return;
    bonusNow = bonus;
    Report(scene(), "bonus", {{"bonusNow", bonusNow}, {"timeEatCoin", timeEatCoin}});
    // The panel is off at the start of a new streak, when the notice of the last loss may still be
    // showing. That notice is taken down at once, and its pending hide call is dropped because it
    // has nothing left to do.
    if (panelBonus && !panelBonus->IsActiveSelf()) {
        panelBonus->SetActive(true);
        CancelCall("HideCancelBonus");
        Deactivate(panelCancel);
    }
    SetLabel(LabelAt(panelBonus, {2}), "x" + std::to_string(bonusNow));
    PlayState(panelBonus, "Play");
}

void GameManager::ShowCancelBonus() {
    Trace("ShowCancelBonus");
    // Without a multiplier there is nothing to lose, so repeated calls neither show the notice
    // again nor extend its time.
    if (bonusNow == ScoreRules::kNoBonus)
        return;
    bonusNow = ScoreRules::kNoBonus;
    Report(scene(), "bonus", {{"bonusNow", bonusNow}, {"lost", true}});
    Deactivate(panelBonus);
    // The run's notices never show over the level score screen.
    if (boxLevelScore && boxLevelScore->IsActiveSelf())
        return;
    Activate(panelCancel);
    // Dropping an earlier call first leaves a single one pending, so this notice gets its full
    // three seconds.
    CancelCall("HideCancelBonus");
    CallLater("HideCancelBonus", 3.0f, [this] { HideCancelBonus(); });
}

void GameManager::HideCancelBonus() {
    Trace("HideCancelBonus");
    Deactivate(panelCancel);
}

void GameManager::ShowItem(int index) {
    Trace("ShowItem", {{"index", index}});
    Activate(panelItem);
    // An index outside the children switches no icon on, though the panel itself has been
    // activated by then.
    if (panelItem && index >= 0 && index < panelItem->childCount())
        panelItem->GetChild(index).SetActive(true);
}

void GameManager::HideItem(int index) {
    Trace("HideItem", {{"index", index}});
    if (!panelItem)
        return;
    if (index >= 0 && index < panelItem->childCount())
        panelItem->GetChild(index).SetActive(false);
    // The panel stays on while some icon is still active. With icons 0 and 2 on, hiding 0 keeps
    // the panel, and hiding 2 then switches it off too.
    bool anyShown = false;
    for (int i = 0; i < panelItem->childCount(); ++i)
        anyShown = anyShown || panelItem->GetChild(i).IsActiveSelf();
    panelItem->SetActive(anyShown);
}

// Pays a slot win into the money balance. The run's scoreNow sets the size of the payout but is
// not changed by it.
void GameManager::BonusSlotScore(int numberBonus) {
    Trace("BonusSlotScore", {{"numberBonus", numberBonus}});
    const double old = totalScore;
    const float add = ScoreRules::SlotPayout(scoreNow, numberBonus);
    totalScore = ScoreRules::AddToBalance(old, add);
    // The balance is saved before the count-ups start, so what is stored does not depend on the
    // animations finishing.
    SaveTotalScore();
    // Both texts grow by the same payout from different starts: the slot text from the run's
    // score, the level score box from the balance before the win.
    CountUp(textSlotScore, static_cast<float>(scoreNow), add);
    CountUp(LabelAt(boxLevelScore, {0, 1}), static_cast<float>(old), add);
}

void GameManager::SetSlotScoreNow() {
    Trace("SetSlotScoreNow");
    // Shows the plain run score, the same value from which BonusSlotScore starts its count-up.
    SetLabel(textSlotScore, ShowScore(static_cast<float>(scoreNow), true));
}

void GameManager::SaveTotalScore() {
    engine::Prefs& prefs = scene().System<engine::Prefs>();
    // Only the stored copy is narrowed to a float, which cannot hold every whole number above
    // 2^24: 16777217 has no exact float. totalScore keeps its full value while the game runs.
    prefs.SetFloat(SaveKeys::TotalScore, ScoreRules::BalanceToSave(totalScore));
    prefs.Flush();
}

std::string GameManager::ShowScore(float scoreInput, bool haveIcon) {
    return ScoreText(scoreInput, haveIcon);
}

std::string GameManager::ShowMoneyText(float inputMoney) {
    return MoneyText(inputMoney);
}

} // namespace game
