// The bot's skills through the runner, on the shipped content: a person reacts later than the
// expert to the same sight, sees only the screen, leaves the game's own draws alone, repeats on
// its seed, and the shipped levels stay winnable for a casual player.

#include "RunnerTools.h"

#include "app/Bot.h"
#include "app/BotPilot.h"
#include "app/HeadlessGame.h"
#include "app/HeadlessRun.h"

#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::HeadlessRun;
using app::Skill;
using runner_test::AppRun;
using runner_test::json;
using runner_test::Runner;

// One bot run from the start of `level`, with the five keys of a fresh game.
AppRun PlayLevel(const Runner& runner, Skill skill, int level, std::uint64_t seed, int levels = 1) {
    {
        const auto store = engine::Store::Open(engine::Store::FileIn(runner.SaveDir()));
        store->SetInt("LevelNow", level);
        EXPECT_TRUE(store->Flush());
    }
    app::AppOptions options = runner.Options(seed);
    options.bot = true;
    options.levels = levels;
    options.skill = skill;
    return runner.Record(options);
}

int Wins(const AppRun& run) {
    return json::parse(run.out)["levelsWon"].get<int>();
}

// Frames of a recording at which its pointer first went down on the play area, and first moved
// after that: the press that starts the run and the first drag that steers it.
struct FirstSteer {
    long long press = -1;
    long long move = -1;
};

FirstSteer FirstSteerOf(const std::string& recording) {
    FirstSteer first;
    std::istringstream lines(recording);
    long long frame = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string record;
        words >> record;
        if (record == "idle") {
            long long count = 0;
            words >> count;
            frame += count;
            continue;
        }
        if (record != "frame")
            continue;
        ++frame;
        for (std::string event; words >> event;) {
            float x = 0;
            float y = 0;
            words >> x >> y;
            // The bot presses the play area low on the screen, clear of the interface.
            if (event == "down" && y == 700 && first.press < 0)
                first.press = frame;
            if (event == "move" && first.press >= 0 && first.move < 0)
                first.move = frame;
        }
    }
    return first;
}

TEST(BotSkillRun, ACasualPlayerSteersAReactionTimeLaterThanTheExpert) {
    const Runner expertRunner;
    const Runner casualRunner;
    const AppRun expert = PlayLevel(expertRunner, Skill::Expert, 1, 1);
    const AppRun casual = PlayLevel(casualRunner, Skill::Casual, 1, 1);
    ASSERT_EQ(expert.status, HeadlessRun::kFinished) << expert.err;
    ASSERT_EQ(casual.status, HeadlessRun::kFinished) << casual.err;
    const FirstSteer e = FirstSteerOf(expert.recording);
    const FirstSteer c = FirstSteerOf(casual.recording);
    ASSERT_GT(e.press, 0);
    ASSERT_GT(e.move, 0);
    ASSERT_GT(c.move, 0);
    // Both see the same: the same level, the same frame, the same press; on this seed the
    // expert drags at once.
    EXPECT_EQ(c.press, e.press);
    EXPECT_LE(e.move - e.press, 2);
    EXPECT_GT(c.move - c.press, app::BotSkill::TraitsOf(Skill::Casual).reactionFrames);
}

TEST(BotSkillRun, TheGameDrawsTheSameMapsWhateverTheSkill) {
    std::vector<json> firstLevels;
    for (const Skill skill : {Skill::Expert, Skill::Casual, Skill::Novice}) {
        const Runner runner;
        const AppRun run = PlayLevel(runner, skill, 3, 8, 3);
        ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
        json level = run.Lines("level").at(0);
        level.erase("t");
        level.erase("frame");
        firstLevels.push_back(level);
    }
    EXPECT_EQ(firstLevels[1], firstLevels[0]);
    EXPECT_EQ(firstLevels[2], firstLevels[0]);
}

TEST(BotSkillRun, ARunRepeatsOnItsSeedAndNotOnAnother) {
    const Runner a;
    const Runner b;
    const Runner c;
    const AppRun first = PlayLevel(a, Skill::Novice, 10, 5);
    const AppRun again = PlayLevel(b, Skill::Novice, 10, 5);
    const AppRun other = PlayLevel(c, Skill::Novice, 10, 6);
    ASSERT_EQ(first.status, HeadlessRun::kFinished) << first.err;
    EXPECT_EQ(again.recording, first.recording);
    EXPECT_NE(other.recording, first.recording);
}

TEST(BotSkillRun, SummaryCountsTheLevelsItPlayed) {
    const Runner runner;
    const AppRun run = PlayLevel(runner, Skill::Casual, 10, 3, 2);
    ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
    const json summary = json::parse(run.out);
    EXPECT_EQ(summary["skill"], "casual");
    const json& perLevel = summary["perLevel"];
    ASSERT_EQ(perLevel.size(), 2u) << perLevel;
    int won = 0;
    int lost = 0;
    for (std::size_t i = 0; i < perLevel.size(); ++i) {
        EXPECT_EQ(perLevel[i]["level"], 10 + static_cast<int>(i));
        won += perLevel[i]["won"].get<int>();
        lost += perLevel[i]["lost"].get<int>();
    }
    EXPECT_EQ(won, summary["levelsWon"]);
    EXPECT_EQ(lost, summary["levelsLost"]);
}

// A few seeds are enough: on the shipped content the casual player wins almost every run
// (docs/levels.md), so a level that none of them wins has become unwinnable.
constexpr std::uint64_t kSeeds[] = {1, 2, 3, 4};

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, ACasualPlayerWinsItOnSomeSeed) {
    int wins = 0;
    for (const std::uint64_t seed : kSeeds) {
        const Runner runner;
        const AppRun run = PlayLevel(runner, Skill::Casual, GetParam(), 100 * GetParam() + seed);
        ASSERT_EQ(run.status, HeadlessRun::kFinished) << run.err;
        wins += Wins(run);
    }
    EXPECT_GT(wins, 0) << "level " << GetParam() << " was lost on every seed";
}

TEST_P(ShippedLevel, TheNoviceWinsNoMoreThanTheExpert) {
    int expertWins = 0;
    int noviceWins = 0;
    for (const std::uint64_t seed : kSeeds) {
        const Runner expert;
        const Runner novice;
        expertWins += Wins(PlayLevel(expert, Skill::Expert, GetParam(), 100 * GetParam() + seed));
        noviceWins += Wins(PlayLevel(novice, Skill::Novice, GetParam(), 100 * GetParam() + seed));
    }
    EXPECT_LE(noviceWins, expertWins);
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLate, ShippedLevel, ::testing::Values(1, 10, 30));

// --- The pilot's sight ----------------------------------------------------------------------

class PilotSight : public ::testing::Test {
protected:
    // The expert plays level 1 until its pilot would steer the rising hero somewhere.
    void SetUp() override {
        app::AppOptions options;
        options.seed = 9;
        app::HeadlessGame::Start start;
        start.store = engine::Store::OpenInMemory();
        start.store->SetInt("LevelNow", 1);
        game_ = std::make_unique<app::HeadlessGame>(
            options, app::HeadlessGame::LoadContent(options), nullptr, std::move(start));
        app::Bot bot(game_->scene(), 1);
        for (int frame = 0; frame < 600 && !Steering(); ++frame) {
            bot.Step();
            game_->RunFrame();
        }
        ASSERT_TRUE(Steering());
    }

    const game::PlayerManager& hero() const { return *game::GameManager::instance->myPlayer; }
    float heroX() const { return hero().transform().position().x; }

    engine::SceneObject* map() const {
        engine::SceneObject* maps = game::GameManager::instance->containMap;
        return maps && maps->childCount() > 0 ? &maps->GetChild(maps->childCount() - 1) : nullptr;
    }

    bool Steering() {
        const game::GameManager* hub = game::GameManager::instance;
        if (!hub || !hub->myPlayer || !hub->myPlayer->isStartGame || !map())
            return false;
        const float y = hero().transform().position().y;
        return y + 1 < hero().nextPoint && app::BotPilot().TargetX(hero(), map()) != heroX();
    }

    std::unique_ptr<app::HeadlessGame> game_;
};

TEST_F(PilotSight, KnowsNothingOutsideItsSight) {
    const engine::Bounds nowhere{{100, 100}, {101, 101}};
    EXPECT_NE(app::BotPilot().TargetX(hero(), map()), heroX());
    EXPECT_EQ(app::BotPilot().TargetX(hero(), map(), nowhere), heroX());
}

TEST_F(PilotSight, KnowsNothingAboveTheTopOfTheScreen) {
    const engine::Camera* camera = engine::Camera::Main(game_->scene());
    ASSERT_NE(camera, nullptr);
    engine::Bounds view = camera->viewBounds();
    // The screen shows the pickup the expert heads for.
    EXPECT_EQ(app::BotPilot().TargetX(hero(), map(), view), app::BotPilot().TargetX(hero(), map()));
    // With the top of the screen at the hero's feet nothing ahead is known.
    view.max.y = hero().transform().position().y;
    EXPECT_EQ(app::BotPilot().TargetX(hero(), map(), view), heroX());
}

} // namespace
