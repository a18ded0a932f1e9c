#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"

#include <cstdint>
#include <vector>

namespace game {

class SlotMachineManager;

// One reel of the slot machine. Its object's clip player has the states "Rotate" (looping, its
// events calling RandomResult and then CheckStop once per rotation) and "Stop"; every child of
// the object carries an image, and child 0 is the symbol on the pay line. A symbol's number is
// its index in listItem.
class SlotManager : public engine::Component {
public:
    SlotMachineManager* myMachine = nullptr;
    std::vector<engine::SpriteId> listItem;
    // The symbol on the pay line after the last stop; -1 is no symbol and never pairs.
    std::int32_t indexItem = 0;
    // Rotations per spin: the reel stops at the end of the last one.
    std::int32_t maxRound = 3;
    // Reels whose symbol this one copies at its last rotation; empty: a random symbol.
    std::vector<SlotManager*> listSlotPrevious;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void RemapReferences(const engine::ReferenceMap& map) override;

    // Shows consecutive symbols from a random one on the children, in order.
    void RandomItemSlot();
    void StartSpin();
    // Animation events of "Rotate", in this order, once per rotation.
    void RandomResult();
    void CheckStop();

    // Brings a reel that is turning to rest without a result or a report to the machine: a
    // new opening must not be evaluated by the stops of a spin of the one before.
    void Halt();
    bool spinning() const { return spinning_; }
    int countRoundNow() const { return countRound; }

private:
    // Rotations of a spin; a setting below 1 stops at the end of the first.
    int Rounds() const { return maxRound < 1 ? 1 : maxRound; }
    void ShowOn(int child, int symbol);
    void Trace(const char* what);

    std::int32_t countRound = 0;
    bool spinning_ = false;
};

} // namespace game
