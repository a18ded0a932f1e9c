// Each invariant of --check broken on purpose on the shipped game, and what breaking one does.

#include "app/Invariants.h"
#include "app/FrameHooks.h"
#include "app/HeadlessGame.h"
#include "app/RunStop.h"

#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using app::Invariants;
using nlohmann::json;
using ::testing::HasSubstr;

// The shipped game a few frames in, on progress kept in memory.
class InvariantsFixture : public ::testing::Test {
protected:
    InvariantsFixture() {
        app::AppOptions options;
        options.seed = 8;
        app::HeadlessGame::Start start;
        start.store = engine::Store::OpenInMemory();
        game = std::make_unique<app::HeadlessGame>(options, app::HeadlessGame::LoadContent(options),
                                                   &trace, std::move(start));
        // Frames 1 to 3 pass here. The watched test counts on it: one more good frame is the 4th
        // and the broken one the 5th.
        game->platform().RunFrames(3);
    }
    // Neither this nor hero() checks its pointer, so both are for use only while the game built
    // above is alive.
    game::GameManager& hub() { return *game::GameManager::instance; }
    game::PlayerManager& hero() { return *hub().myPlayer; }

    // Declared before the game, which is given its address: members are destroyed in reverse
    // order, so the stream outlives its user.
    std::ostringstream trace;
    std::unique_ptr<app::HeadlessGame> game;
};

TEST_F(InvariantsFixture, TheGameAsBuiltHoldsThemAll) {
    // The baseline for the breaches below: what they find comes from their own change and not from
    // the state the fixture leaves.
    EXPECT_FALSE(Invariants::Check(game->scene()).has_value());
}

// One way to put the game out of order, and the name and values the check must report for it. The
// values are compared as a whole, so a field too many fails as well as a wrong one.
struct Breach {
    const char* name;
    std::function<void(game::GameManager&, game::PlayerManager&)> breaks;
    json values;
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Breaches : public InvariantsFixture, public ::testing::WithParamInterface<Breach> {};

TEST_P(Breaches, AreFoundWithTheirValues) {
    // No frame runs between the breach and the check, so the game has no chance to change the
    // state first.
    GetParam().breaks(hub(), hero());
    const auto broken = Invariants::Check(game->scene());
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->name, GetParam().name);
    EXPECT_EQ(broken->values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Each, Breaches,
    ::testing::Values(
        Breach{
            "nextPoint", [](auto&, auto& hero) { hero.nextPoint = -0.5f; }, {{"nextPoint", -0.5}}},
        Breach{"onePowerUp",
               [](auto&, auto& hero) {
                   // The rocket in the hand is shown to agree with usingRocket. Otherwise the
                   // handRocket rule would be broken too, and the case would no longer be about
                   // two power-ups at once.
                   hero.usingSpring = true;
                   hero.usingRocket = true;
                   hero.handRocket->SetActive(true);
               },
               {{"usingSpring", true}, {"usingParachute", false}, {"usingRocket", true}}},
        Breach{"parachute",
               [](auto&, auto& hero) { hero.usingParachute = true; },
               {{"usingParachute", true}, {"shown", false}}},
        Breach{"parachute",
               [](auto&, auto& hero) { hero.parachute->SetActive(true); },
               {{"usingParachute", false}, {"shown", true}}},
        Breach{"handRocket",
               [](auto&, auto& hero) { hero.usingRocket = true; },
               {{"usingRocket", true}, {"shown", false}}},
        Breach{"bonusNow", [](auto& hub, auto&) { hub.bonusNow = 7; }, {{"bonusNow", 7}}},
        Breach{"panelItem",
               [](auto& hub, auto&) { hub.panelItem->SetActive(true); },
               {{"shown", true}, {"icons", json::array()}}},
        Breach{"panelItem",
               [](auto& hub, auto&) { hub.panelItem->GetChild(1).SetActive(true); },
               {{"shown", false}, {"icons", {"Magnet"}}}},
        Breach{"totalScore", [](auto& hub, auto&) { hub.totalScore = -1; }, {{"totalScore", -1.0}}},
        Breach{"onePendingCall",
               [](auto& hub, auto&) {
                   // Calls are counted by name, whatever their delay: TapNextLevel at 4 and at 5
                   // makes 2, and the ShowLevelScore between them is left out of the count.
                   hub.CallLater("TapNextLevel", 4);
                   hub.CallLater("ShowLevelScore", 2);
                   hub.CallLater("TapNextLevel", 5);
               },
               {{"call", "TapNextLevel"}, {"count", 2}, {"object", "GameManager"}}}),
    [](const auto& param) { return std::string(param.param.name) + std::to_string(param.index); });

TEST_F(InvariantsFixture, TwoCallsOfDifferentNamesAreFine) {
    hub().CallLater("TapNextLevel", 4);
    hub().CallLater("ShowLevelScore", 2);
    hero().CallLater("ResetPlayer", 3);
    EXPECT_FALSE(Invariants::Check(game->scene()).has_value());
}

// The watch is set once and then acts from inside the frames: a good frame passes, a broken one
// leaves RunFrame by throwing RunStop.
TEST_F(InvariantsFixture, WatchedTheFirstBrokenOneEndsTheRunAtItsFrame) {
    Invariants::Watch(game->scene(), game->trace());
    game->platform().RunFrame();
    // Two rules are broken in the same frame, to show that just one is reported: bonusNow reaches
    // the trace, totalScore does not.
    hub().bonusNow = 3;
    hub().totalScore = -5;
    try {
        game->RunFrame();
        // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
        FAIL() << "the frame ran on";
    } catch (const app::RunStop& stop) {
        EXPECT_EQ(stop.status(), Invariants::kBroken);
        EXPECT_EQ(stop.reason(), "invariant");
        EXPECT_THAT(stop.what(), HasSubstr("invariant bonusNow broken at frame 5"));
    }
    const std::string text = trace.str();
    // Five frames at 60 a second are 5 / 60 = 0.0833 seconds, written to three places.
    EXPECT_THAT(text, HasSubstr(R"({"t":0.083,"frame":5,"ev":"invariant","bonusNow":3,)"
                                R"("name":"bonusNow"})"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("totalScore\":-5")));
}

} // namespace
