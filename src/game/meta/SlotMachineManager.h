#pragma once

#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace engine {
class ClipPlayer;
class SceneObject;
} // namespace engine

namespace game {

class SlotManager;

// The slot machine: free spins of the normal reels, each pair of equal symbols multiplying the
// level score into the money balance (GameManager::BonusSlotScore), then one spin of the
// premium reels. It closes itself 4 s after the premium spin, 30 s of real time after the
// premium reels come if they are not used, or by its close control. Its object's clip player
// has "Hide", which ends by switching the machine off; the vault's has "Close" and "Open".
class SlotMachineManager : public engine::Component {
public:
    // Seconds on the game clock before the premium reels come, and before the machine closes
    // after the premium spin; seconds of real time before unused premium reels close it.
    static constexpr float kPremiumDelay = 3;
    static constexpr float kHideDelay = 4;
    static constexpr float kAutoCloseSeconds = 30;

    engine::ClipPlayer* aniVault = nullptr;
    // Whether the normal control is shown tells which reel set is in play.
    engine::SceneObject* butSpinNormal = nullptr;
    engine::SceneObject* butSpinPremium = nullptr;
    engine::SceneObject* slotsNormal = nullptr;
    engine::SceneObject* slotsPremium = nullptr;
    std::vector<SlotManager*> listSlotNormal;
    std::vector<SlotManager*> listSlotPremium;

    // Multipliers by winning symbol; a symbol past the end opens the vault and pays nothing.
    static const std::vector<int>& PayoutsNormal();
    static const std::vector<int>& PayoutsPremium();
    // The symbol of the first pair in reel order, or -1: for each reel, the later reels in
    // order; a pair of -1 gives up on that reel.
    static int WinningSymbol(const std::vector<SlotManager*>& reels);
    // The multiplier a winning symbol pays on one set, 0 for none.
    static int Payout(bool normalReels, int symbol);

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    void ShowMachine(int timeSpinFree);
    void ClickSpinNormal();
    void ClickSpinPremium();
    void ClickClose();
    // Catches the taps around the machine, so that nothing of the screen below it is tapped.
    void ClickShade();
    void SpinNormal();
    void SpinPremium();
    void CheckFinish();
    void ChangeSlotSymbols();
    void HideMachine();

    bool canClickNow() const { return canClick; }
    int countDoneSlotNow() const { return countDoneSlot; }
    int countTimeFreeNow() const { return countTimeFree; }
    bool normalInPlay() const;
    bool autoClosePending() const { return autoCloseAt_.has_value(); }
    // What the runner's dump shows of the machine.
    nlohmann::json DumpState() const;

private:
    const std::vector<SlotManager*>& ReelsInPlay() const;
    void Spin(const std::vector<SlotManager*>& reels, const char* set);
    void StartAutoClose(double seconds);
    void StopAutoClose();
    void AutoClose();
    static void SetTaps(engine::SceneObject* control, bool on);
    static bool Tappable(const engine::SceneObject* control);
    void Trace(const char* what, nlohmann::json fields = nlohmann::json::object());

    bool canClick = false;
    int countDoneSlot = 0;
    int timeFree = 1;
    int countTimeFree = 0;
    // The auto-close routine and when, on the real clock, it closes the machine: a pause hides
    // the machine, which stops its routines, and the wait goes on when it is shown again.
    std::optional<engine::RoutineId> autoCloseRoutine_;
    std::optional<double> autoCloseAt_;
};

} // namespace game
