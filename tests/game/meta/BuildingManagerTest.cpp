/*
 * Checks paging, locking, the build panel and the completion effect of the building screen on
 * locations that each test describes by its elements and level costs. A rig is built from those
 * locations and a set of saved values, the tab is opened, and the controls are then tapped or the
 * manager's methods called directly. Results are read from the objects that are active, the texts,
 * the saved values and the recorded events. The saved values must go in with the rig, since the
 * tab takes its location, balance and finished levels from them.
 */
#include "../fixtures/BuildingRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/meta/BuildingElements.h"
#include "game/meta/BuildingLocations.h"
#include "game/meta/BuildingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using game::testing::BuildingRig;
using game::testing::LocationSetup;
using game::testing::SavedValue;

// Locations of two elements with two levels each.
std::vector<LocationSetup> Locations(int count) {
    return std::vector<LocationSetup>(static_cast<std::size_t>(count), {{10, 20}, {10, 20}});
}

// Gives the index of the active location, or -1 when none is. Two active at once fail the test but
// do not end it, and the later index is returned.
int ShownLocation(const BuildingRig& rig) {
    int shown = -1;
    for (std::size_t i = 0; i < rig.locations.size(); ++i)
        if (rig.locations[i]->sceneObject().IsActiveSelf()) {
            EXPECT_EQ(shown, -1) << "two locations shown";
            shown = static_cast<int>(i);
        }
    return shown;
}

TEST(BuildingManager, PagingWrapsBothWaysAndSavesEachTurn) {
    BuildingRig rig(Locations(3));
    rig.OpenTab();
    EXPECT_EQ(rig.Page(), "1/3");
    EXPECT_EQ(ShownLocation(rig), 0);

    struct Turn {
        bool next;
        int location;
        const char* page;
    };
    // The first turn goes back from location 0 and wraps to 2, the second goes forward from 2 and
    // wraps to 0. The page text counts from one, so location 2 reads 3/3.
    for (const Turn& turn : {Turn{false, 2, "3/3"}, Turn{true, 0, "1/3"}, Turn{true, 1, "2/3"},
                             Turn{true, 2, "3/3"}, Turn{true, 0, "1/3"}}) {
        // The controls themselves are tapped, not the manager's methods, so their binding is
        // covered too. A tap that is refused ends the test, as the later turns build on the
        // earlier ones.
        ASSERT_TRUE(turn.next ? rig.manager->butNext->Tap() : rig.manager->butBack->Tap());
        EXPECT_EQ(rig.manager->locationNow(), turn.location);
        EXPECT_EQ(ShownLocation(rig), turn.location);
        EXPECT_EQ(rig.Page(), turn.page);
        EXPECT_EQ(rig.hub.SavedInt("IndexLocationNow"), turn.location);
    }
    // Five turns need at least five flushes; more are accepted, since other saves may flush as
    // well.
    EXPECT_GE(rig.hub.Events("flush").size(), 5u);
}

TEST(BuildingManager, TheTabShowsTheSavedLocationAndTakesOneOutsideTheListAsTheNearest) {
    struct Case {
        int saved;
        int shown;
    };
    // With three locations the last index is 2, so 3 and 99 are both shown as 2, and -4 as 0.
    for (const Case& c : {Case{1, 1}, Case{3, 2}, Case{99, 2}, Case{-4, 0}}) {
        SCOPED_TRACE(c.saved);
        BuildingRig rig(Locations(3), {{"IndexLocationNow", c.saved}});
        rig.OpenTab();
        EXPECT_EQ(rig.manager->locationNow(), c.shown);
        EXPECT_EQ(ShownLocation(rig), c.shown);
        EXPECT_EQ(rig.Page(), std::to_string(c.shown + 1) + "/3");
        // Nothing is written until the player pages.
        EXPECT_EQ(rig.hub.SavedInt("IndexLocationNow"), c.saved);
    }
}

TEST(BuildingManager, TheBalanceReadsAsMoneyAfterYouHave) {
    // The balance is held in thousands: 850 reads as 850K, and 1500 passes into millions as 1.5M.
    for (const auto& [balance, text] :
         {std::pair{850.0f, "You have 850K"}, std::pair{1500.0f, "You have 1.5M"},
          std::pair{0.0f, "You have 0K"}}) {
        BuildingRig rig(Locations(1), {{"TotalScore", balance}});
        rig.OpenTab();
        EXPECT_EQ(rig.Money(), text);
    }
}

// A location is locked while any element of the one before is below its last level.
TEST(BuildingManager, OnlyTheLocationBeforeDecidesTheLock) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, SavedValue>> saved;
        int shown;
        bool locked;
    };
    // Each element has two levels, so a saved 2 means finished and a missing value means not
    // started. In the second case L0E0 is finished but L0E1 is not, which keeps location 1 locked.
    // The last two cases show location 3, where only the elements of location 2 count: finishing
    // location 1 does not open it, and leaving location 0 unbuilt does not lock it.
    const std::vector<Case> cases{
        {"location 0 never", {{"IndexLocationNow", 0}}, 0, false},
        {"location 0 half built", {{"IndexLocationNow", 1}, {"UpgradedL0E0", 2}}, 1, true},
        {"location 0 complete",
         {{"IndexLocationNow", 1}, {"UpgradedL0E0", 2}, {"UpgradedL0E1", 2}},
         1,
         false},
        {"location 1 complete, 2 not",
         {{"IndexLocationNow", 3}, {"UpgradedL1E0", 2}, {"UpgradedL1E1", 2}},
         3,
         true},
        {"location 2 complete, 0 not",
         {{"IndexLocationNow", 3}, {"UpgradedL2E0", 2}, {"UpgradedL2E1", 2}},
         3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildingRig rig(Locations(4), c.saved);
        rig.OpenTab();
        // The lock is only meaningful for the location the case is about, so a wrong one ends the
        // test first.
        ASSERT_EQ(rig.manager->locationNow(), c.shown);
        EXPECT_EQ(rig.lockPanel->IsActiveSelf(), c.locked);
    }
}

TEST(BuildingManager, ALocationWithoutElementsIsCompleteAndLocksNothing) {
    // Location 0 has no elements at all, so nothing in it can be below its last level and location
    // 1 is open.
    BuildingRig rig({{}, {{10}}}, {{"IndexLocationNow", 1}});
    rig.OpenTab();
    EXPECT_FALSE(rig.lockPanel->IsActiveSelf());
}

TEST(BuildingManager, TheBuildControlOfALockedLocationOpensNothing) {
    // The balance is far above the costs, so money cannot be the reason that the panel stays
    // closed.
    BuildingRig rig(Locations(2), {{"IndexLocationNow", 1}, {"TotalScore", 1000.0f}});
    rig.OpenTab();
    ASSERT_TRUE(rig.lockPanel->IsActiveSelf());
    rig.butBuild->GetComponent<engine::Button>()->Tap();
    EXPECT_FALSE(rig.Panel(1).IsActiveSelf());
    EXPECT_FALSE(rig.bgTitle->IsActiveSelf());
    EXPECT_FALSE(rig.butClose->IsActiveSelf());
    EXPECT_TRUE(rig.butBuild->IsActiveSelf());

    // Location 0 is never locked, so the same call now opens its panel. The build control gives
    // way to the title and the close control while the panel is open, and comes back when it
    // closes.
    rig.manager->ButtonBack();
    rig.manager->ButtonBuild();
    EXPECT_TRUE(rig.Panel(0).IsActiveSelf());
    EXPECT_TRUE(rig.bgTitle->IsActiveSelf());
    EXPECT_TRUE(rig.butClose->IsActiveSelf());
    EXPECT_FALSE(rig.butBuild->IsActiveSelf());
    rig.butClose->GetComponent<engine::Button>()->Tap();
    EXPECT_FALSE(rig.Panel(0).IsActiveSelf());
    EXPECT_TRUE(rig.butBuild->IsActiveSelf());
}

TEST(BuildingManager, TheLastMissingLevelShowsTheCompletionWithTheFinishSoundAtTheEffectsEnd) {
    // Element 0 has one level and none built; element 1 has two with the first built. Each is one
    // upgrade from its end, and the balance covers both, so the first upgrade leaves the location
    // unfinished and the second completes it.
    BuildingRig rig({{{10}, {10, 20}}}, {{"TotalScore", 1000.0f}, {"UpgradedL0E1", 1}});
    rig.OpenTab();
    rig.manager->ButtonBuild();
    ASSERT_TRUE(rig.Upgrade(0, 0).Tap());
    rig.hub.RunFor(BuildingRig::kEffectSeconds + 0.1);
    // One element still misses a level: the effect ends, with its sound, and nothing more.
    auto* sound = rig.Effect(0, 0).GetComponent<engine::AudioSource>();
    // The clip is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_TRUE(sound->clip());
    EXPECT_EQ(sound->clip()->id, "FinishBuild");
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(rig.effectComplete->IsActiveSelf());

    rig.manager->ButtonBuild();
    ASSERT_TRUE(rig.Upgrade(0, 1).Tap());
    // The two runs stop 0.1 s before and 0.1 s after the end of the effect, which pins the sound
    // and the completion to that end and not to the tap.
    rig.hub.RunFor(BuildingRig::kEffectSeconds - 0.1);
    EXPECT_FALSE(rig.effectComplete->IsActiveSelf());
    EXPECT_FALSE(rig.Effect(0, 1).GetComponent<engine::AudioSource>()->isPlaying());
    rig.hub.RunFor(0.2);
    EXPECT_TRUE(rig.effectComplete->IsActiveSelf());
    EXPECT_TRUE(rig.Effect(0, 1).GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(rig.hub.Events("building").back().value("do", ""), "complete");

    // Showing a location again hides the effect, even a complete one's.
    rig.manager->UpdateShowLocation();
    EXPECT_FALSE(rig.effectComplete->IsActiveSelf());
}

TEST(BuildingManager, ShowingALocationClosesItsPanel) {
    BuildingRig rig(Locations(2));
    rig.OpenTab();
    rig.manager->ButtonBuild();
    ASSERT_TRUE(rig.Panel(0).IsActiveSelf());
    // The panel left behind closes, and the one of the location paged to does not open in its
    // place, so the build control is back.
    rig.manager->ButtonNext();
    EXPECT_FALSE(rig.Panel(0).IsActiveSelf());
    EXPECT_FALSE(rig.Panel(1).IsActiveSelf());
    EXPECT_TRUE(rig.butBuild->IsActiveSelf());
}

TEST(BuildingManager, ItsStateGoesToTheDump) {
    // A balance of 15 covers the first level of L0E0, which costs 10, so it can be upgraded. L0E1
    // already stands at its last level, 2.
    BuildingRig rig(Locations(2), {{"TotalScore", 15.0f}, {"UpgradedL0E1", 2}});
    rig.OpenTab();
    rig.manager->ButtonBuild();
    const nlohmann::json dump = rig.manager->DumpState();
    EXPECT_EQ(dump["shown"], true);
    EXPECT_EQ(dump["locationNow"], 0);
    EXPECT_EQ(dump["locations"], 2);
    EXPECT_EQ(dump["locked"], false);
    EXPECT_EQ(dump["panelOpen"], true);
    // The size is asserted because the entries are indexed right below.
    ASSERT_EQ(dump["elements"].size(), 2u);
    EXPECT_EQ(dump["elements"][0], (nlohmann::json{{"nameElement", "L0E0"},
                                                   {"indexUpgrade", 0},
                                                   {"levels", 2},
                                                   {"cost", 10.0},
                                                   {"canUpgrade", true}}));
    // A finished element has no next level to pay for, so its cost is null and not zero.
    EXPECT_TRUE(dump["elements"][1]["cost"].is_null());
}

} // namespace
