#include "../content/ShippedWorld.h"

#include "engine/core/SceneObject.h"
#include "game/meta/SlotMachineManager.h"
#include "game/meta/SlotManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using game::SlotMachineManager;
using game::SlotManager;

class SlotOdds : public game::testing::ShippedWorld {
protected:
    SlotMachineManager& Machine() {
        engine::SceneObject* object = Root("UIRoot")->FindPath("slotMachine");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<SlotMachineManager>();
    }

    struct Odds {
        double pairs = 0;  // spins with a winning symbol
        double paying = 0; // spins whose winning symbol pays
    };

    // Spins the shipped reels of one set many times, rotation by rotation as their clips
    // would (every reel's n-th rotation before any reel's next one, reels in order), with
    // their own maxRound and listSlotPrevious; nothing is reported to the machine.
    static Odds Measure(const std::vector<SlotManager*>& reels, bool normal, int spins) {
        int maxRounds = 0;
        for (SlotManager* reel : reels) {
            reel->myMachine = nullptr;
            maxRounds = std::max(maxRounds, reel->maxRound);
        }
        int pairs = 0, paying = 0;
        for (int spin = 0; spin < spins; ++spin) {
            for (SlotManager* reel : reels)
                reel->StartSpin();
            for (int round = 0; round < maxRounds; ++round)
                for (SlotManager* reel : reels)
                    if (round < reel->maxRound) {
                        reel->RandomResult();
                        reel->CheckStop();
                    }
            const int symbol = SlotMachineManager::WinningSymbol(reels);
            pairs += symbol != -1;
            paying += SlotMachineManager::Payout(normal, symbol) > 0;
        }
        return {static_cast<double>(pairs) / spins, static_cast<double>(paying) / spins};
    }

    static constexpr int kSpins = 20000;
};

// docs/content.md quotes these rates: a pair about one spin in three on the normal reels, a
// paying pair about one in eight on the premium reels.
TEST_F(SlotOdds, ShippedReelsPairAboutOneSpinInThreeAndPayPremiumAboutOneInEight) {
    SlotMachineManager& machine = Machine();
    const Odds normal = Measure(machine.listSlotNormal, true, kSpins);
    const Odds premium = Measure(machine.listSlotPremium, false, kSpins);
    RecordProperty("normalPairs", std::to_string(normal.pairs));
    RecordProperty("normalPaying", std::to_string(normal.paying));
    RecordProperty("premiumPairs", std::to_string(premium.pairs));
    RecordProperty("premiumPaying", std::to_string(premium.paying));
    EXPECT_NEAR(normal.pairs, 1.0 / 3, 0.03);
    EXPECT_NEAR(premium.paying, 1.0 / 8, 0.02);
    EXPECT_LT(premium.paying, normal.paying) << "the premium reels pay more, so less often";
}

} // namespace
