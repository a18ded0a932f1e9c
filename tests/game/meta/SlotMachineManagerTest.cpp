/*
 * Runs a slot machine assembled by hand inside the hub scene, and checks its pair search, its
 * payouts and the timing of one opening from the first free spin to the closing. An opening goes
 * through the free spins on the normal reels, a wait of 3 s, the premium reels, and then a close
 * either 4 s after the premium spin or after 30 s without one. Every reel copies its result from a
 * feed reel, so a test sets the stops before it taps the spin control. The machine reports its
 * steps as "slot" events, and the helpers wait on these and count them.
 */
#include "../fixtures/HubScene.h"
#include "../fixtures/RecordedEvents.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "game/meta/SlotMachineManager.h"
#include "game/meta/SlotManager.h"
#include "game/scoring/EffectUpScore.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::SlotMachineManager;
using game::SlotManager;
using game::testing::HubScene;

constexpr float kRotation = 0.1f; // seconds per rotation of the rig's reels

// Spreads the events evenly over the clip with the last one at its end. For the reels' rotation of
// 0.1 s, the two events fall at 0.05 s and 0.1 s, so a result is drawn halfway through a round and
// the stop is checked at its end. Without events the loop does not run, so nothing is divided by
// zero.
std::shared_ptr<const engine::AnimationClip> MakeClip(const std::string& name, float length,
                                                      bool loop = false,
                                                      std::vector<std::string> events = {},
                                                      bool switchesOff = false) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    for (std::size_t i = 0; i < events.size(); ++i)
        clip->events.push_back(
            {length * static_cast<float>(i + 1) / static_cast<float>(events.size()),
             events[i],
             {}});
    // The track takes the object from active at the start to inactive at the clip's end, which is
    // how "Hide" removes the machine.
    if (switchesOff)
        clip->tracks.push_back({"", engine::AnimatedProperty::Active, {{0, 1}, {length, 0}}});
    return clip;
}

// The hub with a slot machine built by hand: two sets of three reels whose results are the
// symbols of "feed" reels they copy (listSlotPrevious), so that a test decides each stop.
struct SlotRig : HubScene {
    SlotMachineManager* machine = nullptr;
    engine::ClipPlayer* vault = nullptr;
    engine::Button* spinNormal = nullptr;
    engine::Button* spinPremium = nullptr;
    engine::Button* close = nullptr;
    std::array<SlotManager*, 3> normal{}, premium{}, feedNormal{}, feedPremium{};

    SlotRig() {
        engine::SceneObject& object = scene.CreateObject("SlotMachine", uiRoot);
        // Switched off before its components are added, so the machine starts out hidden and
        // appears only when a test or the hub opens it.
        object.SetActive(false);
        auto& clips = object.AddComponent<engine::ClipPlayer>();
        clips.AddState("Show", MakeClip("Show", 0.1f));
        clips.AddState("Hide", MakeClip("Hide", 0.25f, false, {}, true));
        machine = &object.AddComponent<SlotMachineManager>();

        engine::SceneObject& vaultObject = scene.CreateObject("Vault", &object);
        vault = &vaultObject.AddComponent<engine::ClipPlayer>();
        vault->AddState("Close", MakeClip("Close", 0.1f));
        vault->AddState("Open", MakeClip("Open", 0.1f));
        // The vault's two states are what the tests read to see whether a spin found a pair.
        machine->aniVault = vault;

        spinNormal = &Control(object, "SpinNormal", "ClickSpinNormal");
        spinPremium = &Control(object, "SpinPremium", "ClickSpinPremium");
        close = &Control(object, "Close", "ClickClose");
        machine->butSpinNormal = &spinNormal->sceneObject();
        machine->butSpinPremium = &spinPremium->sceneObject();

        // The two sets hang under separate parents, so a whole set can be shown or hidden by
        // switching one object.
        machine->slotsNormal = &scene.CreateObject("Normal", &object);
        machine->slotsPremium = &scene.CreateObject("Premium", &object);
        engine::SceneObject& feeds = scene.CreateObject("Feeds", &object);
        // The normal reels turn 2, 3 and 4 rounds and the premium ones 3, 4 and 5. The third reel
        // is therefore the last to stop, after about 0.4 s and 0.5 s.
        for (int i = 0; i < 3; ++i) {
            feedNormal[i] = &Feed(feeds, "FeedNormal" + std::to_string(i), 8);
            feedPremium[i] = &Feed(feeds, "FeedPremium" + std::to_string(i), 8);
            // Later reels turn longer, as in the shipped machine.
            normal[i] =
                &Reel(*machine->slotsNormal, "Normal" + std::to_string(i), 8, 2 + i, feedNormal[i]);
            premium[i] = &Reel(*machine->slotsPremium, "Premium" + std::to_string(i), 8, 3 + i,
                               feedPremium[i]);
            machine->listSlotNormal.push_back(normal[i]);
            machine->listSlotPremium.push_back(premium[i]);
        }

        // The hub has to know its machine and score text before the frame below starts it.
        hub->slotMachine = machine;
        hub->textSlotScore = &scene.CreateObject("SlotScore", &object).AddComponent<engine::Text>();
        RunFrame(); // the hub starts and builds level 0
        // Set after the hub has started. The expected payouts are worked out from this 40.
        hub->scoreNow = 40;
    }

    // Binds the button to a method of the machine by its name. The spin helpers click by that same
    // name, so the two must match.
    engine::Button& Control(engine::SceneObject& parent, const std::string& name,
                            const std::string& op) {
        auto& button = scene.CreateObject(name, &parent).AddComponent<engine::Button>();
        button.Bind(*machine, op);
        return button;
    }

    // A feed has no clip player and so does not turn itself. It only holds the index that a reel
    // copies, and its list is as long as the reels' so that the same indices fit both.
    SlotManager& Feed(engine::SceneObject& parent, const std::string& name, int symbols) {
        auto& feed = scene.CreateObject(name, &parent).AddComponent<SlotManager>();
        feed.listItem.assign(static_cast<std::size_t>(symbols), "s");
        return feed;
    }

    // The clip's event names must match the reel's methods, since the rotation is what drives the
    // drawing of results and the stop. The rotation loops, and the reel ends it by itself after
    // the given rounds. The three image children are the visible strip, filled in child order.
    SlotManager& Reel(engine::SceneObject& parent, const std::string& name, int symbols, int rounds,
                      SlotManager* feed) {
        engine::SceneObject& object = scene.CreateObject(name, &parent);
        auto& clips = object.AddComponent<engine::ClipPlayer>();
        clips.AddState("Rotate",
                       MakeClip("Rotate", kRotation, true, {"RandomResult", "CheckStop"}));
        clips.AddState("Stop", MakeClip("Stop", 0.1f));
        auto& reel = object.AddComponent<SlotManager>();
        reel.myMachine = machine;
        reel.maxRound = rounds;
        for (int s = 0; s < symbols; ++s)
            reel.listItem.push_back("sym" + std::to_string(s));
        reel.listSlotPrevious = {feed};
        for (int c = 0; c < 3; ++c)
            scene.CreateObject("Item" + std::to_string(c), &object).AddComponent<engine::Image>();
        return reel;
    }

    // Has to be called before the reels draw their results, since a reel reads the index while it
    // turns.
    void Feed(const std::array<SlotManager*, 3>& feeds, std::array<int, 3> symbols) {
        for (int i = 0; i < 3; ++i)
            feeds[static_cast<std::size_t>(i)]->indexItem = symbols[static_cast<std::size_t>(i)];
    }

    // Spins a set to the given stops and runs until the frame its last reel stopped on.
    void SpinNormalTo(std::array<int, 3> symbols) {
        Feed(feedNormal, symbols);
        EXPECT_TRUE(ui.Click("ClickSpinNormal"));
        UntilResult();
    }
    void SpinPremiumTo(std::array<int, 3> symbols) {
        Feed(feedPremium, symbols);
        EXPECT_TRUE(ui.Click("ClickSpinPremium"));
        UntilResult();
    }
    void UntilResult() {
        // Counted before any frame runs, so earlier spins of the same opening do not end the wait
        // at once. The limit of 600 frames keeps a spin that never ends from hanging the test.
        const std::size_t before = Slot("result").size();
        for (int frame = 0; frame < 600 && Slot("result").size() == before; ++frame)
            RunFrame();
        EXPECT_EQ(Slot("result").size(), before + 1) << "the spin never ended";
    }

    // Works on a hidden machine as well as on one already showing, which the test on opening again
    // relies on.
    void Open(int freeSpins) {
        machine->ShowMachine(freeSpins);
        machine->sceneObject().SetActive(true);
        RunFrame();
    }

    bool Shown() const { return machine->sceneObject().IsActiveSelf(); }
    // The machine's own flag and the two visible sets must agree, so a switch that is only half
    // done does not count.
    bool PremiumInPlay() const {
        return !machine->normalInPlay() && machine->slotsPremium->IsActiveSelf() &&
               !machine->slotsNormal->IsActiveSelf();
    }
    // Picks the recorded "slot" events of one kind, in the order in which they came. An event
    // without "do" reads as an empty string and matches none of the names asked for.
    std::vector<nlohmann::json> Slot(const std::string& what) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& e : Events("slot"))
            if (e.value("do", "") == what)
                found.push_back(e);
        return found;
    }
};

// --- The pair search and the payout tables ------------------------------------------------

struct PairCase {
    std::vector<int> symbols;
    int winning;
};

class PairSearch : public testing::TestWithParam<PairCase> {};

// The search only reads the reels' indices, so bare reels without clips or pictures are enough
// here, and no machine is needed.
TEST_P(PairSearch, FindsTheFirstPairInReelOrderAndNeverAPairOfNoSymbol) {
    engine::Scene scene;
    std::vector<SlotManager*> reels;
    for (int symbol : GetParam().symbols) {
        auto& reel = scene.CreateObject("Reel").AddComponent<SlotManager>();
        reel.indexItem = symbol;
        reels.push_back(&reel);
    }
    EXPECT_EQ(SlotMachineManager::WinningSymbol(reels), GetParam().winning);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PairSearch,
    testing::Values(PairCase{{2, 2, 0}, 2}, PairCase{{1, 3, 1}, 1}, PairCase{{0, 1, 2}, -1},
                    PairCase{{3, 3, 3}, 3}, PairCase{{0, 2, 2}, 2}, PairCase{{-1, -1, 4}, -1},
                    PairCase{{-1, 5, -1}, -1}, PairCase{{2, -1, 2}, 2},
                    // A pair of no symbol gives up on that reel; a later pair still wins.
                    PairCase{{-1, -1, 3, 3}, 3}, PairCase{{-1, 3, -1, 3}, 3},
                    PairCase{{4, 1, 6, 1}, 1}, PairCase{{7}, -1}, PairCase{{}, -1}));

TEST(SlotPayouts, HoldTheTablesAndPayNothingOutsideThem) {
    // The same symbol pays differently in the two sets: symbol 2 gives 8 on the normal reels and
    // 150 on the premium ones. Symbol 3 pays only in the normal set. The -1 that the pair search
    // returns for no pair pays nothing either.
    const std::vector<std::array<int, 3>> rows{// set (1 normal), symbol, multiplier
                                               {1, 0, 3},   {1, 1, 5},   {1, 2, 8},  {1, 3, 10},
                                               {1, 4, 0},   {1, 7, 0},   {1, -1, 0}, {0, 0, 50},
                                               {0, 1, 100}, {0, 2, 150}, {0, 3, 0},  {0, 7, 0}};
    for (const auto& [normal, symbol, multiplier] : rows)
        EXPECT_EQ(SlotMachineManager::Payout(normal == 1, symbol), multiplier)
            << (normal ? "normal" : "premium") << " symbol " << symbol;
}

// --- One opening ----------------------------------------------------------------------------

struct SpinCase {
    const char* name;
    std::array<int, 3> stops;
    int multiplier; // 0: no pair
};

// The printed name becomes part of the test's name through PrintToStringParamName, so the names
// must be unique and made of letters, digits or underscores.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class NormalSpin : public testing::TestWithParam<SpinCase> {};

TEST_P(NormalSpin, PaysThePairIntoTheBalanceAndOpensTheVault) {
    SlotRig rig;
    rig.Open(1);
    const double before = rig.hub->totalScore;
    rig.SpinNormalTo(GetParam().stops);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.normal[static_cast<std::size_t>(i)]->indexItem,
                  GetParam().stops[static_cast<std::size_t>(i)]);
    const int pays = GetParam().multiplier;
    // The balance grows by one level score less than the multiplier says. With a score of 40, a
    // multiplier of 8 adds 7 * 40 = 280, and one of 10 adds 360.
    EXPECT_EQ(rig.hub->totalScore - before, pays > 0 ? (pays - 1) * 40 : 0);
    EXPECT_EQ(rig.CountOps("BonusSlotScore"), pays > 0 ? 1 : 0);
    EXPECT_EQ(rig.vault->currentState(), pays > 0 ? "Open" : "Close");
    ASSERT_EQ(rig.Slot("result").size(), 1u);
    EXPECT_EQ(rig.Slot("result")[0]["numberBonus"], pays);
    EXPECT_EQ(rig.Slot("stop").size(), 3u);
    // The one free spin is used: the premium reels come 3 s later.
    EXPECT_FALSE(rig.spinNormal->interactable());
    // Together with the next run this brackets the wait of 3 s: nothing has changed at 2.9 s, and
    // the switch is done at 3.1 s. The switch also closes the vault again for the premium spin.
    rig.RunFor(2.9);
    EXPECT_FALSE(rig.PremiumInPlay());
    rig.RunFor(0.2);
    EXPECT_TRUE(rig.PremiumInPlay());
    EXPECT_EQ(rig.vault->currentState(), "Close");
}

INSTANTIATE_TEST_SUITE_P(Table, NormalSpin,
                         testing::Values(SpinCase{"TwoTwoZeroPaysEight", {2, 2, 0}, 8},
                                         SpinCase{"FirstAndThirdPairPayFive", {1, 3, 1}, 5},
                                         SpinCase{"ThreeOfAKindPaysAsAPair", {3, 3, 3}, 10},
                                         SpinCase{"NoPairPaysNothing", {0, 1, 2}, 0}),
                         testing::PrintToStringParamName());

TEST(SlotMachine, APairWithoutPayoutStillOpensTheVault) {
    SlotRig rig;
    rig.Open(1);
    // Symbol 5 has no entry in the payout table. The vault follows the pair, the bonus follows the
    // multiplier, so here the one opens without the other.
    rig.SpinNormalTo({5, 5, 1});
    EXPECT_EQ(rig.vault->currentState(), "Open");
    EXPECT_EQ(rig.CountOps("BonusSlotScore"), 0);
}

TEST(SlotMachine, PremiumTwoZeroTwoPaysOneHundredFiftyThenHidesAfterFourSeconds) {
    SlotRig rig;
    rig.Open(1);
    // The only free spin is used up without a pair, so the balance read below is not touched by
    // the normal reels.
    rig.SpinNormalTo({0, 1, 2});
    rig.RunFor(3.1);
    ASSERT_TRUE(rig.PremiumInPlay());
    const double before = rig.hub->totalScore;
    rig.SpinPremiumTo({2, 0, 2});
    // The first and third reels pair on symbol 2, which pays 150 in the premium set, so the gain
    // is 149 * 40 = 5960.
    EXPECT_EQ(rig.hub->totalScore - before, 149 * 40);
    EXPECT_EQ(rig.vault->currentState(), "Open");
    EXPECT_FALSE(rig.spinPremium->interactable()) << "one premium spin per opening";
    EXPECT_FALSE(rig.machine->autoClosePending());

    // The closing begins 4 s after the spin, between these two runs. From then on clicks are
    // refused, although the object stays active until "Hide", which lasts 0.25 s, has played out.
    rig.RunFor(3.9);
    EXPECT_TRUE(rig.machine->canClickNow());
    rig.RunFor(0.2);
    EXPECT_FALSE(rig.machine->canClickNow());
    EXPECT_EQ(rig.StateOf(&rig.machine->sceneObject()), "Hide");
    rig.RunFor(0.3);
    EXPECT_FALSE(rig.Shown()) << "\"Hide\" removes the machine at its end";
}

TEST(SlotMachine, FiveFreeSpinsEnableTheControlAfterEachOfTheFirstFour) {
    SlotRig rig;
    rig.machine->ShowMachine(5);
    rig.machine->sceneObject().SetActive(true);
    rig.RunFrame();
    for (int spin = 1; spin <= 5; ++spin) {
        ASSERT_TRUE(rig.spinNormal->interactable()) << "spin " << spin;
        rig.SpinNormalTo({0, 1, 2});
        EXPECT_EQ(rig.machine->countTimeFreeNow(), spin);
        // Spins 1 to 4 give the control back. The fifth leaves it disabled and puts the switch to
        // the premium reels on its wait instead, so the two never hold together.
        EXPECT_EQ(rig.spinNormal->interactable(), spin < 5) << "after spin " << spin;
        EXPECT_EQ(rig.machine->IsCallPending("ChangeSlotSymbols"), spin == 5);
    }
    EXPECT_EQ(rig.Slot("result").size(), 5u);
    rig.RunFor(3.1);
    EXPECT_TRUE(rig.PremiumInPlay());
}

TEST(SlotMachine, TheDebugControlOpensFiveFreeSpins) {
    SlotRig rig;
    rig.hub->TestSlotMachine();
    EXPECT_TRUE(rig.Shown());
    EXPECT_EQ(rig.Slot("open").at(0)["timeFree"], 5);
    rig.hub->ShowSlotMachine();
    EXPECT_EQ(rig.Slot("open").at(1)["timeFree"], 1);
    // The score is counted in thousands, so 40 is written out as $40,000.
    EXPECT_EQ(rig.hub->textSlotScore->text, "$40,000");
}

TEST(SlotMachine, ClosingDuringTheWaitCancelsTheSwitchToThePremiumReels) {
    SlotRig rig;
    rig.Open(1);
    rig.SpinNormalTo({0, 1, 2});
    rig.RunFor(1);
    EXPECT_TRUE(rig.close->Tap());
    EXPECT_FALSE(rig.machine->IsCallPending("ChangeSlotSymbols"));
    // One second had passed before the closing, so this runs to 4 s after the spin, well beyond
    // the moment at which the switch would have come.
    rig.RunFor(3);
    EXPECT_FALSE(rig.Shown());
    EXPECT_TRUE(rig.machine->normalInPlay()) << "the premium reels never came";
    EXPECT_TRUE(rig.Slot("premium").empty());
}

TEST(SlotMachine, UnusedPremiumReelsCloseAfterThirtySecondsOfRealTimeWithTheClockStopped) {
    SlotRig rig;
    rig.Open(1);
    rig.SpinNormalTo({0, 1, 2});
    rig.RunFor(3.1);
    ASSERT_TRUE(rig.PremiumInPlay());
    ASSERT_TRUE(rig.machine->autoClosePending());
    rig.scene.time.SetTimeScale(0);
    // Kept to show that the closing below does not come from game time, which must not have moved
    // at all.
    const double gameClock = rig.scene.time.time();
    rig.RunFor(29.8); // 0.1 s of the wait went by before the clock stopped
    EXPECT_TRUE(rig.machine->canClickNow());
    // Reaches 0.1 + 29.8 + 0.2 = 30.1 s of real time, just past the limit.
    rig.RunFor(0.2);
    EXPECT_EQ(rig.scene.time.time(), gameClock) << "the game clock stood still";
    EXPECT_FALSE(rig.machine->canClickNow());
    EXPECT_EQ(rig.Slot("autoClose").size(), 1u);
    EXPECT_EQ(rig.StateOf(&rig.machine->sceneObject()), "Hide");
}

TEST(SlotMachine, ThePremiumSpinStopsTheAutoClose) {
    SlotRig rig;
    rig.Open(1);
    rig.SpinNormalTo({0, 1, 2});
    rig.RunFor(3.1);
    // About 20 of the 30 s are used up here, so the automatic close is still waiting when the
    // premium spin begins.
    rig.RunFor(20);
    rig.SpinPremiumTo({0, 1, 2}); // no pair
    EXPECT_EQ(rig.vault->currentState(), "Close");
    rig.RunFor(3.5);
    EXPECT_TRUE(rig.machine->canClickNow()) << "neither the old 30 s nor the 4 s have passed";
    EXPECT_TRUE(rig.Slot("autoClose").empty());
    // Now 4.5 s after the spin: the machine has closed by the 4 s rule, and the missing autoClose
    // event shows that the other wait was not the cause.
    rig.RunFor(1);
    EXPECT_FALSE(rig.machine->canClickNow());
    EXPECT_TRUE(rig.Slot("autoClose").empty());
}

TEST(SlotMachine, AWaitHiddenByAPauseGoesOnWhenTheMachineIsShownAgain) {
    SlotRig rig;
    rig.Open(1);
    rig.SpinNormalTo({0, 1, 2});
    rig.RunFor(3.1);
    rig.RunFor(10);
    rig.machine->sceneObject().SetActive(false); // what the pause box does to the boxes
    rig.RunFor(5);
    rig.machine->sceneObject().SetActive(true);
    // The 5 s spent hidden count towards the 30: 0.1 + 10 + 5 + 14.8 = 29.9 s, still open, and the
    // next 0.3 s pass the limit. If the hidden time were left out, the wait would stand at only
    // 25.2 s at the end.
    rig.RunFor(14.8);
    EXPECT_TRUE(rig.machine->canClickNow());
    rig.RunFor(0.3);
    EXPECT_FALSE(rig.machine->canClickNow());
    EXPECT_EQ(rig.Slot("autoClose").size(), 1u);
}

TEST(SlotMachine, CloseIsIgnoredDuringASpinAndWorksOnceTheReelsStop) {
    SlotRig rig;
    rig.Open(1);
    rig.Feed(rig.feedNormal, {2, 2, 0});
    ASSERT_TRUE(rig.spinNormal->Tap());
    // After 2.5 rotations the last reel, which turns 4 rounds, is still going, so the spin has no
    // result yet.
    rig.RunFor(kRotation * 2.5);
    // The close control is not disabled and takes the tap; it is the machine that ignores it. The
    // spin control, in contrast, is disabled and refuses the tap itself.
    EXPECT_TRUE(rig.close->Tap());
    EXPECT_TRUE(rig.machine->canClickNow()) << "closed mid-spin";
    EXPECT_EQ(rig.CountOps("BonusSlotScore"), 0);
    EXPECT_FALSE(rig.spinNormal->Tap()) << "a second tap starts no second spin";
    rig.machine->ClickSpinNormal(); // nor a call past the disabled control
    // At 5.5 rotations all reels have stopped. Exactly one bonus and one result show that neither
    // the second tap nor the direct call started anything.
    rig.RunFor(kRotation * 3);
    EXPECT_EQ(rig.CountOps("BonusSlotScore"), 1);
    EXPECT_EQ(rig.Slot("result").size(), 1u);
    EXPECT_TRUE(rig.close->Tap());
    EXPECT_FALSE(rig.machine->canClickNow());
    // Longer than the 3 s wait, so a switch that survived the closing would have shown up as a
    // "premium" event.
    rig.RunFor(4);
    EXPECT_FALSE(rig.Shown());
    EXPECT_TRUE(rig.Slot("premium").empty());
}

TEST(SlotMachine, ALevelScoreOfZeroPaysNothingButOpensTheVault) {
    SlotRig rig;
    rig.hub->scoreNow = 0;
    rig.Open(1);
    const double before = rig.hub->totalScore;
    // The pair pays 10 times, but (10 - 1) * 0 is 0. The bonus call is still made, unlike for a
    // symbol without a payout.
    rig.SpinNormalTo({3, 3, 3});
    EXPECT_EQ(rig.hub->totalScore, before);
    EXPECT_EQ(rig.CountOps("BonusSlotScore"), 1);
    EXPECT_EQ(rig.vault->currentState(), "Open");
}

TEST(SlotMachine, ControlsAreIgnoredOnceClosedAndALateAutoCloseDoesNothing) {
    SlotRig rig;
    rig.Open(1);
    rig.machine->ClickClose();
    // Twice the length of "Hide", so the machine is gone before the calls below are made.
    rig.RunFor(0.5);
    ASSERT_FALSE(rig.Shown());
    rig.machine->ClickSpinNormal();
    rig.machine->ClickSpinPremium();
    rig.machine->HideMachine();
    rig.machine->ChangeSlotSymbols();
    EXPECT_TRUE(rig.Slot("spin").empty());
    EXPECT_TRUE(rig.Slot("premium").empty());
    // The one event comes from the closing at the start; the later HideMachine adds none.
    EXPECT_EQ(rig.Slot("hide").size(), 1u);
}

TEST(SlotMachine, ThePremiumControlDoesNothingWhileTheNormalReelsAreInPlay) {
    SlotRig rig;
    rig.Open(1);
    rig.machine->ClickSpinPremium(); // hidden, but a script or an event may still call it
    // Three means that all reels are at rest. If the ignored click had lowered the count, the
    // machine would think a spin was going on and refuse to close.
    EXPECT_EQ(rig.machine->countDoneSlotNow(), 3);
    rig.machine->ClickClose();
    EXPECT_FALSE(rig.machine->canClickNow()) << "the machine can still be closed";
}

TEST(SlotMachine, OpeningAgainForgetsWhatTheOpeningBeforeLeftRunning) {
    SlotRig rig;
    rig.Open(1);
    // The stops are a pair that would pay, so a result carried over into the new opening would
    // show up as a bonus.
    rig.Feed(rig.feedNormal, {2, 2, 0});
    ASSERT_TRUE(rig.spinNormal->Tap());
    // The shortest reel turns 2 rounds, so none has stopped when the machine is opened again.
    rig.RunFor(kRotation * 1.5);
    rig.Open(1); // mid-spin: its reels come to rest unevaluated
    rig.RunFor(1);
    EXPECT_EQ(rig.CountOps("BonusSlotScore"), 0);
    EXPECT_TRUE(rig.Slot("result").empty());
    EXPECT_TRUE(rig.spinNormal->interactable());

    rig.SpinNormalTo({0, 1, 2});
    rig.RunFor(1);
    rig.Open(1); // during the 3 s wait: the pending switch is gone
    // The old wait, 1 s of which had passed, would have run out during these 3 s.
    rig.RunFor(3);
    EXPECT_TRUE(rig.machine->normalInPlay());
    EXPECT_TRUE(rig.Slot("premium").empty());
}

TEST(SlotReel, StripShowsConsecutiveSymbolsFromARandomStartAndKeepsItsResult) {
    SlotRig rig;
    SlotManager& reel = *rig.normal[0];
    // A result set by hand before the strip is shuffled; the last check finds it unchanged after
    // twenty rounds.
    reel.indexItem = 6;
    for (int round = 0; round < 20; ++round) {
        reel.RandomItemSlot();
        const engine::SceneObject& o = reel.sceneObject();
        // Reads the symbol's number back from the picture's name by cutting off the three letters
        // in front: "sym7" gives 7. The strip wraps after the eighth symbol, so a start at 7 is
        // followed by 0 and 1.
        auto symbolOf = [&](int child) {
            const std::string sprite = o.GetChild(child).GetComponent<engine::Image>()->sprite;
            return std::stoi(sprite.substr(3));
        };
        EXPECT_EQ(symbolOf(1), (symbolOf(0) + 1) % 8);
        EXPECT_EQ(symbolOf(2), (symbolOf(0) + 2) % 8);
    }
    EXPECT_EQ(reel.indexItem, 6);
}

TEST(SlotReel, ACopiedNumberItHasNoPictureForShowsAnEmptyPayLine) {
    SlotRig rig;
    SlotManager& reel = *rig.normal[0];
    // With a single round, the first result drawn is already the final one, so the reel copies its
    // feed at once. The methods are called directly, without waiting for the clip's events.
    reel.maxRound = 1;
    rig.feedNormal[0]->indexItem = -1;
    reel.StartSpin();
    reel.RandomResult();
    EXPECT_EQ(reel.indexItem, -1);
    // The first child is the pay line. Its image is switched off and does not keep the picture of
    // an earlier round.
    EXPECT_FALSE(reel.sceneObject().GetChild(0).GetComponent<engine::Image>()->enabled());
}

} // namespace
