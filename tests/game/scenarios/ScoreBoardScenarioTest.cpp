// The score board's climb on the headless runner, on the shipped content: what its trace lines
// and dumps say, from the win to the gift and the guide.

#include "Scenario.h"

#include "app/AppOptions.h"
#include "game/flow/SaveKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenario::json;
using scenario::Lines;
using scenario::SaveDir;
using scenario::Session;
using ::testing::ElementsAre;
namespace keys = game::SaveKeys;

// The dump comes 4 after ShowLevelScore, so that it is taken once the climb has ended rather than
// halfway up the board.
constexpr const char* kWinAndClimb = "call ShowGameWin\nuntil op=ShowLevelScore 3\nwait 4\ndump";

// Flattens the climb lines and the gift lines into one list in trace order, so a single
// ElementsAre checks both which steps ran and where the gift fell among them. A stack step carries
// its index: step "stack" with index 2 becomes "stack 2".
std::vector<std::string> Steps(const Lines& lines) {
    std::vector<std::string> steps;
    for (const json& line : lines.all()) {
        if (line["ev"] == "climb")
            steps.push_back(line["step"] == "stack"
                                ? "stack " + std::to_string(line["index"].get<int>())
                                : line["step"].get<std::string>());
        if (line["ev"] == "gift")
            steps.push_back("gift");
    }
    return steps;
}

TEST(ScoreBoardScenario, AClimbToAClothesGiftIsTracedStepByStepAndDumped) {
    // Level 9 won: the next map, "wheels", gives clothes.
    const SaveDir save({{keys::LevelNow, 9}});
    Session session(app::ShippedContentDir(), save.dir(), 4);
    session.Play("wait 0.1");
    session.Play(kWinAndClimb);
    const Lines lines = session.lines();
    // The gift belongs after the last stack and before the coins stop; a gift given earlier or
    // later fails here even if its own fields are right.
    EXPECT_THAT(Steps(lines), ElementsAre("start", "stack 0", "stack 1", "stack 2", "stack 3",
                                          "stack 4", "stack 5", "gift", "stopCoins", "finish"));
    // Copied by value, because Of returns a temporary vector and a reference into it would dangle.
    const json gift = lines.Of("gift").at(0);
    EXPECT_EQ(gift["kind"], "clothes");
    EXPECT_EQ(gift["kindAfter"], "clothes");
    EXPECT_TRUE(gift["named"].is_null());
    EXPECT_EQ(gift["granted"], "clothes");
    EXPECT_EQ(gift["outfit"], 1);
    EXPECT_EQ(lines.Of("climb", "step", "finish").at(0)["guide"], true);
    // Checked first, as back() on an empty vector is undefined.
    EXPECT_FALSE(lines.Saves(keys::IndexClothes).empty());
    EXPECT_EQ(lines.Saves(keys::IndexClothes).back(), 1);

    const json board = lines.Of("dump").at(0)["scoreBoard"];
    EXPECT_EQ(board["titleGift"], "Cosy hoodie");
    EXPECT_EQ(board["iconGift"], "gift_clothes");
    EXPECT_EQ(board["panelGift"], true);
    EXPECT_EQ(board["panelGiftOld"], true);
    EXPECT_EQ(board["titleGiftOld"], "No gift yet");
    EXPECT_EQ(board["stack"], 5);
    EXPECT_EQ(board["coins"], false);
    EXPECT_EQ(board["guide"], true);

    session.Play("click SaveGuideBuild\nwait 0.1\ndump\nclick ButtonPlay\nwait 0.5");
    // Session::lines parses the whole trace again, so this holds the lines of both scripts while
    // the earlier snapshot stays as it was. That is why the second dump is taken with back() and
    // not at(0).
    const Lines after = session.lines();
    EXPECT_EQ(after.Saves(keys::ShowGuide).back(), 1);
    EXPECT_EQ(after.Of("dump").back()["scoreBoard"]["guide"], false);
    EXPECT_EQ(after.Of("op", "name", "NextLevel").size(), 1u);
}

TEST(ScoreBoardScenario, TheFifthLevelsGiftOpensTheSlotMachine) {
    // Level 4 won: the next map, "magnets", gives a turn of the slot machine.
    const SaveDir save({{keys::LevelNow, 4}, {keys::IndexClothes, 2}});
    Session session(app::ShippedContentDir(), save.dir(), 4);
    session.Play("wait 0.1");
    session.Play(kWinAndClimb);
    const Lines lines = session.lines();
    const json gift = lines.Of("gift").at(0);
    EXPECT_EQ(gift["kindAfter"], "slotMachine");
    EXPECT_EQ(gift["granted"], "slotMachine");
    EXPECT_EQ(lines.Of("op", "name", "ShowSlotMachine").size(), 1u);
    // The clothes index starts at 2 in the save, and a slot machine gift must not write it at all.
    EXPECT_TRUE(lines.Saves(keys::IndexClothes).empty());
    EXPECT_EQ(lines.Of("dump").at(0)["scoreBoard"]["titleGift"], "Slot Machine");
}

} // namespace
