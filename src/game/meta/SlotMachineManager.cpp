/*
 * Runs one session of a slot machine: free spins on the normal reels, a spin on the premium ones,
 * then closing. ShowMachine resets the session; a click handler starts the reels through Spin, and
 * they report one by one to CheckFinish. On the last report it pays, then frees the normal control
 * again or schedules ChangeSlotSymbols or HideMachine. canClick marks an open session, and
 * countDoneSlot, below 3 while reels turn, holds off closing. The auto-close runs on real time,
 * apart from the named delayed calls.
 */
#include "game/meta/SlotMachineManager.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/HubUi.h"
#include "game/meta/SlotManager.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* kChangeSlotSymbols = "ChangeSlotSymbols";
constexpr const char* kHideMachine = "HideMachine";

// One entry per reel in list order, null for a missing reel, so that positions in the trace and
// the dump still match the reel lists.
nlohmann::json Symbols(const std::vector<SlotManager*>& reels) {
    nlohmann::json symbols = nlohmann::json::array();
    for (const SlotManager* reel : reels)
        symbols.push_back(reel ? nlohmann::json(reel->indexItem) : nlohmann::json(nullptr));
    return symbols;
}

} // namespace

const std::vector<int>& SlotMachineManager::PayoutsNormal() {
    static const std::vector<int> payouts{3, 5, 8, 10};
    return payouts;
}

const std::vector<int>& SlotMachineManager::PayoutsPremium() {
    static const std::vector<int> payouts{50, 100, 150};
    return payouts;
}

// Reels showing 2, 0, 2 give 2: the first reel skips the second and pairs with the third. Reels
// showing -1, 1, 1 give 1, since the first finds no partner. Null reels are passed over on both
// sides.
int SlotMachineManager::WinningSymbol(const std::vector<SlotManager*>& reels) {
    const std::size_t n = reels.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!reels[i])
            continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!reels[j] || reels[j]->indexItem != reels[i]->indexItem)
                continue;
            if (reels[i]->indexItem == -1)
                break; // no symbol never pairs: on with the next reel
            return reels[i]->indexItem;
        }
    }
    return -1;
}

// Normal symbol 2 pays 8 and premium symbol 2 pays 150. Premium symbol 3 lies past its three
// entries and gives 0, as does -1, so the index below stays in range.
int SlotMachineManager::Payout(bool normalReels, int symbol) {
    const std::vector<int>& table = normalReels ? PayoutsNormal() : PayoutsPremium();
    if (symbol < 0 || symbol >= static_cast<int>(table.size()))
        return 0;
    return table[static_cast<std::size_t>(symbol)];
}

// Content binds its buttons to these names, and the checks in SlotMachineManagerContent.cpp spell
// out the spin and close ones again, so a rename has to be made in both places.
void SlotMachineManager::RegisterOperations(engine::Operations& ops) {
    ops.Add<SlotMachineManager>("ShowMachine", &SlotMachineManager::ShowMachine);
    ops.Add<SlotMachineManager>("ClickSpinNormal", &SlotMachineManager::ClickSpinNormal);
    ops.Add<SlotMachineManager>("ClickSpinPremium", &SlotMachineManager::ClickSpinPremium);
    ops.Add<SlotMachineManager>("ClickClose", &SlotMachineManager::ClickClose);
    ops.Add<SlotMachineManager>("ClickShade", &SlotMachineManager::ClickShade);
    ops.Add<SlotMachineManager>("ChangeSlotSymbols", &SlotMachineManager::ChangeSlotSymbols);
    ops.Add<SlotMachineManager>("HideMachine", &SlotMachineManager::HideMachine);
}

void SlotMachineManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(aniVault);
    map.Remap(butSpinNormal);
    map.Remap(butSpinPremium);
    map.Remap(slotsNormal);
    map.Remap(slotsPremium);
    for (SlotManager*& reel : listSlotNormal)
        map.Remap(reel);
    for (SlotManager*& reel : listSlotPremium)
        map.Remap(reel);
}

void SlotMachineManager::OnActivated() {
    // Shown again after a pause hid it: the real-time wait goes on from where it was.
    if (autoCloseAt_ && !autoCloseRoutine_)
        StartAutoClose(std::max(0.0, *autoCloseAt_ - scene().time.realTime()));
}

// Hidden, the machine's routines stop; the deadline stays for OnActivated.
void SlotMachineManager::OnDeactivated() {
    autoCloseRoutine_.reset();
}

// A missing normal control counts as premium in play. The answer changes as soon as
// ChangeSlotSymbols hides the control, so CheckFinish has to read it before any switch.
bool SlotMachineManager::normalInPlay() const {
    return butSpinNormal && butSpinNormal->IsActiveSelf();
}

const std::vector<SlotManager*>& SlotMachineManager::ReelsInPlay() const {
    return normalInPlay() ? listSlotNormal : listSlotPremium;
}

// Starts a session from any earlier state. Leftovers are stopped first, then the counters and
// controls are reset, and the reels get random pictures last, after Halt has brought any turning
// reel to rest.
void SlotMachineManager::ShowMachine(int timeSpinFree) {
    Trace("open", {{"timeFree", timeSpinFree}});
    // Whatever an opening before this one left running belongs to it: its pending switch or
    // close, its auto-close and its turning reels would act on this one.
    CancelCall(kChangeSlotSymbols);
    CancelCall(kHideMachine);
    StopAutoClose();
    for (const auto* set : {&listSlotNormal, &listSlotPremium})
        for (SlotManager* reel : *set)
            if (reel)
                reel->Halt();

    timeFree = timeSpinFree;
    countTimeFree = 0;
    canClick = true;
    hub::Activate(butSpinNormal);
    hub::Deactivate(butSpinPremium);
    hub::Activate(slotsNormal);
    hub::Deactivate(slotsPremium);
    if (GameManager* hub = GameManager::instance; hub && &hub->scene() == &scene())
        hub->SetSlotScoreNow();
    SetTaps(butSpinNormal, true);
    SetTaps(butSpinPremium, true);
    for (const auto* set : {&listSlotNormal, &listSlotPremium})
        for (SlotManager* reel : *set)
            if (reel)
                reel->RandomItemSlot();
    // Counts as a finished spin, so HideMachine accepts a close before the first spin; Spin sets
    // it to 0 when reels start.
    countDoneSlot = 3;
}

// A spin needs its control shown and tappable: that is what keeps a second tap, or a call on
// the set that is not in play, from starting reels that would never be evaluated.
void SlotMachineManager::ClickSpinNormal() {
    if (!canClick || !Tappable(butSpinNormal))
        return;
    SpinNormal();
    SetTaps(butSpinNormal, false);
}

void SlotMachineManager::ClickSpinPremium() {
    if (!canClick || !Tappable(butSpinPremium))
        return;
    // The wait is for unused premium reels only. Left running, it could close the machine before
    // the kHideDelay that follows the result.
    StopAutoClose();
    SpinPremium();
    SetTaps(butSpinPremium, false);
}

void SlotMachineManager::ClickClose() {
    if (canClick)
        HideMachine();
}

void SlotMachineManager::ClickShade() {}

void SlotMachineManager::SpinNormal() {
    Spin(listSlotNormal, "normal");
}

void SlotMachineManager::SpinPremium() {
    Spin(listSlotPremium, "premium");
}

void SlotMachineManager::Spin(const std::vector<SlotManager*>& reels, const char* set) {
    Trace("spin", {{"reels", set}});
    for (SlotManager* reel : reels)
        if (reel)
            reel->StartSpin();
    // From here until the third report HideMachine refuses, so a close tap during a spin does
    // nothing.
    countDoneSlot = 0;
    if (aniVault)
        aniVault->Play("Close");
}

// Called by each reel as it stops. With three reels the first two calls only count; the third
// finds every result in place and evaluates the spin.
void SlotMachineManager::CheckFinish() {
    ++countDoneSlot;
    const bool normal = normalInPlay();
    const std::vector<SlotManager*>& reels = ReelsInPlay();
    // Exactly at the last reel: a stray report after it must not pay the spin again.
    if (countDoneSlot != static_cast<int>(reels.size()))
        return;

    const int symbol = WinningSymbol(reels);
    const int numberBonus = symbol == -1 ? 0 : Payout(normal, symbol);
    Trace("result", {{"reels", normal ? "normal" : "premium"},
                     {"symbols", Symbols(reels)},
                     {"symbol", symbol},
                     {"numberBonus", numberBonus}});
    if (symbol != -1) {
        // The bonus goes only to a GameManager of this machine's own scene; the instance may be
        // absent or belong to another one.
        if (GameManager* hub = GameManager::instance;
            numberBonus > 0 && hub && &hub->scene() == &scene())
            hub->BonusSlotScore(numberBonus);
        if (aniVault)
            aniVault->Play("Open");
    }

    // With timeFree 2, the first spin makes this 1 and the normal control is tappable again; the
    // second makes it 2 and the premium reels are scheduled. The premium spin raises it to 3, so
    // it falls through to the hide branch.
    ++countTimeFree;
    if (countTimeFree < timeFree) {
        SetTaps(butSpinNormal, true);
        return;
    }
    if (normal) {
        // Any call still pending under the name is dropped first, so that the delay counts from
        // this spin.
        CancelCall(kChangeSlotSymbols);
        CallLater(kChangeSlotSymbols, kPremiumDelay, [this] { ChangeSlotSymbols(); });
    } else {
        CancelCall(kHideMachine);
        CallLater(kHideMachine, kHideDelay, [this] { HideMachine(); });
    }
}

// Swaps the controls and the reel sets together, because normalInPlay judges by the control alone.
// countDoneSlot stays at 3 from the last normal spin, so the premium reels may be closed without
// being used.
void SlotMachineManager::ChangeSlotSymbols() {
    if (!canClick)
        return; // a closed machine stays on the reels it closed on
    Trace("premium");
    hub::Deactivate(butSpinNormal);
    hub::Activate(butSpinPremium);
    hub::Deactivate(slotsNormal);
    hub::Activate(slotsPremium);
    StopAutoClose();
    StartAutoClose(kAutoCloseSeconds);
    if (aniVault)
        aniVault->Play("Close");
}

void SlotMachineManager::HideMachine() {
    // Refuses when the machine is already closed or a reel has yet to report. Taps, the delayed
    // call and the auto-close all pass through here, so the rule holds for each of them.
    if (!canClick || countDoneSlot < 3)
        return;
    Trace("hide");
    CancelCall(kChangeSlotSymbols);
    CancelCall(kHideMachine);
    StopAutoClose();
    hub::Close(&sceneObject());
    // Ends the session: further spins, closes and a late ChangeSlotSymbols are ignored until
    // ShowMachine sets it again.
    canClick = false;
}

void SlotMachineManager::StartAutoClose(double seconds) {
    // The deadline is stored before the check below, since OnActivated needs it to resume. Set at
    // 100 for 30 seconds it is 130; shown again at 110, the wait restarts with 20 seconds, and at
    // 140 with 0.
    autoCloseAt_ = scene().time.realTime() + seconds;
    // A routine started on a machine that is not shown would never run: OnActivated starts it.
    if (!sceneObject().IsActive())
        return;
    autoCloseRoutine_ = StartRoutine(static_cast<float>(seconds), [this] { AutoClose(); });
}

// Drops the deadline as well as the routine; with the deadline left behind, OnActivated would
// start the wait again.
void SlotMachineManager::StopAutoClose() {
    if (autoCloseRoutine_)
        StopRoutine(*autoCloseRoutine_);
    autoCloseRoutine_.reset();
    autoCloseAt_.reset();
}

// Both values are cleared before closing, because the routine has already fired and HideMachine's
// StopAutoClose must not try to stop it.
void SlotMachineManager::AutoClose() {
    autoCloseRoutine_.reset();
    autoCloseAt_.reset();
    Trace("autoClose");
    HideMachine();
}

void SlotMachineManager::SetTaps(engine::SceneObject* control, bool on) {
    if (!control)
        return;
    if (auto* button = control->GetComponent<engine::Button>())
        button->SetInteractable(on);
}

// A shown control without a Button counts as tappable, so an operation called by name still works
// on it; SetTaps cannot lock such a control.
bool SlotMachineManager::Tappable(const engine::SceneObject* control) {
    if (!control || !control->IsActiveSelf())
        return false;
    const auto* button = control->GetComponent<engine::Button>();
    return !button || button->interactable();
}

// autoCloseIn is the real time left, held at 0 once the deadline has passed, and null when no
// auto-close is set.
nlohmann::json SlotMachineManager::DumpState() const {
    nlohmann::json pending = nlohmann::json::array();
    for (const char* name : {kChangeSlotSymbols, kHideMachine})
        if (IsCallPending(name))
            pending.push_back(name);
    return {{"shown", sceneObject().IsActiveSelf()},
            {"canClick", canClick},
            {"reels", normalInPlay() ? "normal" : "premium"},
            {"countDoneSlot", countDoneSlot},
            {"timeFree", timeFree},
            {"countTimeFree", countTimeFree},
            {"normal", Symbols(listSlotNormal)},
            {"premium", Symbols(listSlotPremium)},
            {"pending", pending},
            {"autoCloseIn",
             autoCloseAt_ ? nlohmann::json(std::max(0.0, *autoCloseAt_ - scene().time.realTime()))
                          : nlohmann::json(nullptr)}};
}

// The event is sent only while someone listens. fields is a copy, so adding the "do" entry leaves
// the caller's object alone.
void SlotMachineManager::Trace(const char* what, nlohmann::json fields) {
    engine::Scene& s = scene();
    if (!s.events.listening())
        return;
    fields["do"] = what;
    s.events.Emit("slot", fields);
}

} // namespace game
