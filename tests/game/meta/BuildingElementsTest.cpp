/*
 * Buys upgrades for building elements in a small rig and checks the balance, the saved level, the
 * icons, the looks and the effect. A test first chooses costs, balance and saved levels, then
 * opens the tab, which loads the saved state, and opens the panel, where the upgrade control is
 * tapped. A purchase closes the panel, so it has to be opened again for the next one. Further
 * tests cover purchases that must be refused and saved values out of range.
 */
#include "../fixtures/BuildingRig.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/meta/BuildingElements.h"
#include "game/meta/BuildingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::testing::BuildingRig;
using game::testing::SavedValue;

// One location with one element.
BuildingRig OneElement(std::vector<float> costs, float balance,
                       std::vector<std::pair<std::string, SavedValue>> saved = {}) {
    // The balance travels in the saved data like any other value, so the rig reads it the way it
    // reads a real save. The braces nest locations, elements and costs.
    saved.emplace_back("TotalScore", balance);
    return BuildingRig({{costs}}, saved);
}

// Opens the upgrade panel and taps the element's upgrade control, as a player would.
bool Buy(BuildingRig& rig) {
    rig.manager->ButtonBuild();
    return rig.Upgrade(0, 0).Tap();
}

bool Bought(const engine::SceneObject& icon) {
    return !icon.GetComponent<engine::Image>()->enabled() && icon.GetChild(0).IsActiveSelf();
}

// Not the plain opposite of Bought: an icon with its image off and its mark off as well satisfies
// neither, so a half-switched icon fails both checks.
bool NotBought(const engine::SceneObject& icon) {
    return icon.IsActiveSelf() && icon.GetComponent<engine::Image>()->enabled() &&
           !icon.GetChild(0).IsActiveSelf();
}

TEST(BuildingElements, ABalanceOf150BuysTheFirstOf100And200And400AndNotTheSecond) {
    BuildingRig rig = OneElement({100, 200, 400}, 150);
    rig.OpenTab();
    rig.manager->ButtonBuild();
    ASSERT_TRUE(rig.Panel(0).IsActiveSelf());
    EXPECT_EQ(rig.Cost(0, 0), "100K");
    ASSERT_TRUE(rig.Upgrade(0, 0).interactable());

    ASSERT_TRUE(rig.Upgrade(0, 0).Tap());
    EXPECT_EQ(rig.hub.hub->totalScore, 50);
    // The default of -1 tells a missing entry from a saved balance.
    EXPECT_EQ(rig.hub.prefs().GetFloat("TotalScore", -1), 50);
    EXPECT_EQ(rig.hub.SavedInt("UpgradedL0E0"), 1);
    EXPECT_FALSE(rig.Panel(0).IsActiveSelf());
    EXPECT_TRUE(rig.butBuild->IsActiveSelf());
    EXPECT_EQ(rig.Money(), "You have 50K");

    rig.manager->ButtonBuild();
    EXPECT_EQ(rig.Cost(0, 0), "200K");
    // 150 - 100 leaves 50, which does not cover the 200 of the next level.
    EXPECT_FALSE(rig.Upgrade(0, 0).interactable());
    EXPECT_TRUE(Bought(rig.Icon(0, 0, 0)));
    EXPECT_TRUE(NotBought(rig.Icon(0, 0, 1)));
}

// An equal balance is enough, even 0 for a cost of 0, while 99.5 does not cover 100: the exact
// amounts are compared, without rounding.
TEST(BuildingElements, TheUpgradeIsEnabledExactlyWhenTheBalanceCoversTheCost) {
    struct Case {
        float balance;
        float cost;
        bool enabled;
    };
    for (const Case& c :
         {Case{100, 100, true}, Case{99.5f, 100, false}, Case{0, 0, true}, Case{1e6f, 100, true}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.cost));
        BuildingRig rig = OneElement({c.cost, 1e7f}, c.balance);
        rig.OpenTab();
        rig.manager->ButtonBuild();
        EXPECT_EQ(rig.Upgrade(0, 0).interactable(), c.enabled);
    }
}

TEST(BuildingElements, AllLevelsBoughtShowMaxEveryMarkAndOnlyTheLastLook) {
    BuildingRig rig = OneElement({100, 200, 400}, 5000, {{"UpgradedL0E0", 3}});
    rig.OpenTab();
    rig.manager->ButtonBuild();
    EXPECT_EQ(rig.Cost(0, 0), "MAX");
    EXPECT_FALSE(rig.Upgrade(0, 0).interactable());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Bought(rig.Icon(0, 0, k))) << k;
    // Looks replace one another, so a save with three levels shows just index 2, already in Idle
    // and without playing its entrance.
    EXPECT_EQ(rig.DisplaysShown(0, 0), std::vector<int>{2});
    EXPECT_EQ(rig.Display(0, 0, 2).GetComponent<engine::ClipPlayer>()->currentState(), "Idle");
}

TEST(BuildingElements, NoLevelBoughtShowsEveryMarkUnboughtAndTouchesNoLook) {
    BuildingRig rig = OneElement({100, 200, 400}, 0);
    rig.OpenTab();
    rig.manager->ButtonBuild();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(NotBought(rig.Icon(0, 0, k))) << k;
        EXPECT_EQ(rig.Display(0, 0, k).GetComponent<engine::ClipPlayer>()->currentState(), "") << k;
    }
    EXPECT_TRUE(rig.DisplaysShown(0, 0).empty());
}

TEST(BuildingElements, EachPurchaseShowsTheNextLookAndHidesTheOneBefore) {
    BuildingRig rig = OneElement({10, 20, 40}, 1000);
    rig.OpenTab();
    ASSERT_TRUE(Buy(rig));
    EXPECT_EQ(rig.DisplaysShown(0, 0), std::vector<int>{0});
    EXPECT_EQ(rig.Display(0, 0, 0).GetComponent<engine::ClipPlayer>()->currentState(), "Show");

    ASSERT_TRUE(Buy(rig));
    // Both looks are active for a moment: the old one plays Hide while the new one plays Show, and
    // it is gone by 0.5 s later. The balance ends at 1000 - 10 - 20 = 970.
    EXPECT_EQ(rig.Display(0, 0, 0).GetComponent<engine::ClipPlayer>()->currentState(), "Hide");
    EXPECT_EQ(rig.Display(0, 0, 1).GetComponent<engine::ClipPlayer>()->currentState(), "Show");
    rig.hub.RunFor(0.5);
    EXPECT_EQ(rig.DisplaysShown(0, 0), std::vector<int>{1});
    EXPECT_EQ(rig.hub.hub->totalScore, 970);
}

// The control is disabled when the purchase is not allowed, but the operation can still be
// called (a script's call, an event, a tap the frame the control changes): it checks itself.
TEST(BuildingElements, APurchaseThatSlipsPastADisabledControlChangesNothing) {
    struct Case {
        const char* name;
        float balance;
        int bought;
    };
    // The two reasons for a refusal are tested apart: with one level bought, 150 is short of the
    // 200 for the next, and with three bought no level is left however large the balance.
    for (const Case& c : {Case{"short of money", 150, 1}, Case{"every level bought", 5000, 3}}) {
        SCOPED_TRACE(c.name);
        BuildingRig rig = OneElement({100, 200, 400}, c.balance, {{"UpgradedL0E0", c.bought}});
        rig.OpenTab();
        rig.manager->ButtonBuild();
        ASSERT_FALSE(rig.Upgrade(0, 0).interactable());
        // Counted before the call, so that a refused purchase which still wrote the save would be
        // noticed.
        const std::size_t saves = rig.hub.Events("save").size();
        rig.hub.scene.operations().Call(rig.Element(0, 0), "ButtonUpgrade");
        EXPECT_EQ(rig.hub.hub->totalScore, c.balance);
        EXPECT_EQ(rig.Element(0, 0).indexUpgrade(), c.bought);
        EXPECT_EQ(rig.hub.Events("save").size(), saves);
        EXPECT_TRUE(rig.Panel(0).IsActiveSelf());
        EXPECT_FALSE(rig.Effect(0, 0).IsActiveSelf());
    }
}

// With three levels, 7 is read as 3 and -2 as 0. The save keeps 7 or -2, because loading limits
// the value in memory and writes nothing back.
TEST(BuildingElements, ASavedCountOutsideTheLevelsIsTakenAsTheNearestAndNotRewritten) {
    struct Case {
        int saved;
        int loaded;
        const char* cost;
    };
    for (const Case& c : {Case{7, 3, "MAX"}, Case{-2, 0, "100K"}}) {
        SCOPED_TRACE(c.saved);
        BuildingRig rig = OneElement({100, 200, 400}, 0, {{"UpgradedL0E0", c.saved}});
        rig.OpenTab();
        EXPECT_EQ(rig.Element(0, 0).indexUpgrade(), c.loaded);
        EXPECT_EQ(rig.Cost(0, 0), c.cost);
        EXPECT_EQ(rig.hub.SavedInt("UpgradedL0E0"), c.saved);
    }
}

TEST(BuildingElements, AnElementWithoutANameIsSavedUnderUpgraded) {
    BuildingRig rig = OneElement({100}, 500);
    // Cleared before the tab opens, so loading and saving both use the key without a name.
    rig.Element(0, 0).nameElement.clear();
    rig.OpenTab();
    ASSERT_TRUE(Buy(rig));
    EXPECT_EQ(rig.hub.SavedInt("Upgraded"), 1);
    EXPECT_FALSE(rig.hub.HasSaved("UpgradedL0E0"));
}

// The second purchase buys the last level at 0.5 s into the first effect. If that effect simply
// ran on, it would end 0.5 s too early and the check 0.1 s before the full length would already
// find the location complete. The last 0.2 s step over the true end.
TEST(BuildingElements, ASecondPurchaseWhileTheEffectPlaysStartsItOver) {
    BuildingRig rig = OneElement({10, 20}, 1000);
    rig.OpenTab();
    ASSERT_TRUE(Buy(rig));
    rig.hub.RunFor(0.5);
    ASSERT_TRUE(Buy(rig));
    EXPECT_TRUE(rig.Effect(0, 0).IsActiveSelf());
    // The second effect runs its whole clip: the location is complete at its end, not before.
    rig.hub.RunFor(BuildingRig::kEffectSeconds - 0.1);
    EXPECT_FALSE(rig.effectComplete->IsActiveSelf());
    rig.hub.RunFor(0.2);
    EXPECT_TRUE(rig.effectComplete->IsActiveSelf());
}

} // namespace
