/*
 * Turns one reel and settles its symbol. StartSpin plays "Rotate", whose events call RandomResult
 * and CheckStop in each rotation; countRound tells them which rotation it is. In the last one
 * RandomResult draws or copies the symbol, then CheckStop stops the clip and reports to the
 * machine.
 */
#include "game/meta/SlotManager.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/meta/SlotMachineManager.h"

namespace game {

void SlotManager::RegisterOperations(engine::Operations& ops) {
    ops.Add<SlotManager>("RandomItemSlot", &SlotManager::RandomItemSlot);
    ops.Add<SlotManager>("StartSpin", &SlotManager::StartSpin);
    ops.Add<SlotManager>("RandomResult", &SlotManager::RandomResult);
    ops.Add<SlotManager>("CheckStop", &SlotManager::CheckStop);
}

void SlotManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myMachine);
    for (SlotManager*& reel : listSlotPrevious)
        map.Remap(reel);
}

// Only pictures change here; indexItem keeps its value. With four symbols and a start at 3, three
// children show 3, 0 and 1.
void SlotManager::RandomItemSlot() {
    const int count = static_cast<int>(listItem.size());
    if (count == 0)
        return;
    int k = scene().random.Range(0, count);
    engine::SceneObject& reel = sceneObject();
    for (int child = 0; child < reel.childCount(); ++child) {
        ShowOn(child, k);
        if (++k == count)
            k = 0;
    }
}

void SlotManager::StartSpin() {
    countRound = 0;
    spinning_ = true;
    if (auto* clipPlayer = sceneObject().GetComponent<engine::ClipPlayer>())
        clipPlayer->Play("Rotate");
}

// Acts in the last rotation only. With maxRound 3 that is when countRound is 2, before CheckStop
// of the same rotation raises it to 3.
void SlotManager::RandomResult() {
    if (countRound + 1 != Rounds())
        return;
    int symbol = -1;
    if (!listSlotPrevious.empty()) {
        // The copy takes what the source holds now, so the source must have its result already.
        // Copying from reels at 1 and 3 gives 1 or 3, which makes a pair certain. A null source
        // leaves -1.
        const int pick = scene().random.Range(0, static_cast<int>(listSlotPrevious.size()));
        if (const SlotManager* source = listSlotPrevious[static_cast<std::size_t>(pick)])
            symbol = source->indexItem;
    } else if (!listItem.empty()) {
        symbol = scene().random.Range(0, static_cast<int>(listItem.size()));
    }
    indexItem = symbol;
    ShowOn(0, symbol);
}

void SlotManager::CheckStop() {
    // Equality rather than a minimum: a further event takes the count past Rounds() and cannot
    // report the same stop twice.
    if (++countRound != Rounds())
        return;
    spinning_ = false;
    if (auto* clipPlayer = sceneObject().GetComponent<engine::ClipPlayer>())
        clipPlayer->Play("Stop");
    Trace("stop");
    // Comes last, because the machine may evaluate the spin inside this call and reads indexItem
    // from every reel.
    if (myMachine)
        myMachine->CheckFinish();
}

void SlotManager::Halt() {
    if (!spinning_)
        return;
    spinning_ = false;
    // Past the last rotation: a late event of "Rotate" can no longer stop or report.
    countRound = Rounds();
    if (auto* clipPlayer = sceneObject().GetComponent<engine::ClipPlayer>())
        clipPlayer->Play("Stop");
    Trace("halt");
}

// A symbol this reel has no picture for (-1, or a number copied from a longer reel) shows an
// empty pay line rather than a stale picture.
void SlotManager::ShowOn(int child, int symbol) {
    engine::SceneObject& reel = sceneObject();
    if (child >= reel.childCount())
        return;
    auto* image = reel.GetChild(child).GetComponent<engine::Image>();
    if (!image)
        return;
    const bool known = symbol >= 0 && symbol < static_cast<int>(listItem.size());
    // With three pictures, symbol 3 is unknown and the image is switched off; a later known symbol
    // switches it on again.
    image->SetEnabled(known);
    if (known)
        image->SetSprite(listItem[static_cast<std::size_t>(symbol)]);
}

void SlotManager::Trace(const char* what) {
    engine::Scene& s = scene();
    if (!s.events.listening())
        return;
    s.events.Emit("slot", {{"do", what},
                           {"reel", sceneObject().name()},
                           {"symbol", indexItem},
                           {"rounds", countRound}});
}

} // namespace game
