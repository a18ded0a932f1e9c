/*
 * Wins a level, opens the slot machine and plays one spin for each of twelve seeds, then checks
 * that trace, dump and saved score agree on the outcome. No reel result is written down here: the
 * result line of the trace is the reference, and the stop lines, the dumped reels and the score
 * are compared with it. Each seed gets a fresh save folder and session, so no score carries over.
 * A second script in the same session then leaves the premium reels untouched until they close.
 */
#include "Scenario.h"

#include "app/AssetPaths.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/meta/SlotMachineManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using scenario::json;
using scenario::Lines;
using scenario::SaveDir;
using scenario::Session;
namespace keys = game::SaveKeys;

// The shipped game won with a level score of 40, its slot machine opened as the score board's
// gift opens it, and the one free spin played.
TEST(SlotMachineScenario, AGiftSpinPaysWhatItsReelsShowAndUnusedPremiumReelsCloseItself) {
    std::set<int> bonuses;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SaveDir save({{keys::LevelNow, 1}, {keys::TotalScore, 1000.0f}});
        Session session(app::ShippedContentDir(), save.dir(), seed);
        session.Play("wait 0.1");
        // Set after the first frames and before ShowGameWin, so that the win and the later payout
        // both work from 40.
        session.hub().scoreNow = 40;
        session.Play("call ShowGameWin\nuntil op=ShowLevelScore 3\nwait 0.5\n"
                     "call ShowSlotMachine\nwait 0.5\nclick ClickSpinNormal\n"
                     "until slot=result 3\ndump");
        Lines lines = session.lines();
        const json result = lines.First("slot", "do", "result");
        ASSERT_FALSE(result.is_null()) << "the spin never ended";
        std::vector<json> stops = lines.Of("slot", "do", "stop");
        ASSERT_EQ(stops.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(stops[i]["reel"], "Normal" + std::to_string(i)) << "left to right";
            EXPECT_EQ(stops[i]["symbol"], result["symbols"][i]);
        }
        EXPECT_EQ(lines.Of("dump").back()["slotMachine"]["normal"], result["symbols"]);

        const int numberBonus = result["numberBonus"];
        bonuses.insert(numberBonus);
        const auto totals = lines.Saves(keys::TotalScore);
        ASSERT_FALSE(totals.empty());
        if (numberBonus > 0) {
            ASSERT_EQ(totals.size(), 2u);
            // The first save is the win's and the second the spin's. A bonus of 3 puts the second
            // 80 above the first, and a bonus of 1 still saves but adds nothing. These whole
            // numbers are exact in a float, so plain equality holds.
            EXPECT_EQ(totals[1].get<float>() - totals[0].get<float>(),
                      static_cast<float>((numberBonus - 1) * 40));
        } else {
            EXPECT_EQ(totals.size(), 1u) << "nothing paid, nothing saved";
        }

        // The two dumps stand on either side of the automatic close: at 29.5 after the premium
        // reels appear they are still open and clickable, at 30.5 they are gone.
        session.Play("until slot=premium 4\nwait 29.5\ndump\nwait 1\ndump");
        lines = session.lines();
        const auto dumps = lines.Of("dump");
        EXPECT_EQ(dumps[dumps.size() - 2]["slotMachine"]["reels"], "premium");
        EXPECT_TRUE(dumps[dumps.size() - 2]["slotMachine"]["canClick"]);
        EXPECT_EQ(lines.Of("slot", "do", "autoClose").size(), 1u);
        EXPECT_FALSE(dumps.back()["slotMachine"]["shown"]);
        EXPECT_FALSE(dumps.back()["slotMachine"]["canClick"]);
    }
    // Collected over all the seeds, since two single seeds may well draw the same bonus.
    EXPECT_GT(bonuses.size(), 1u) << "the reels are drawn, not fixed";
}

} // namespace
