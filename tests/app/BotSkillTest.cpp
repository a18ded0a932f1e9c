// The bot's hand at each skill, on its own: how long it takes to answer a sight, how far its
// aims miss, how often the finger slips, and that all of it repeats on the same seed only.

#include "app/BotSkill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using app::BotSkill;
using app::Skill;

// Frames from a fresh press until the first aim, with the target held still.
int FramesToFirstAim(BotSkill skill) {
    skill.Pressed();
    for (int frame = 0; frame < 600; ++frame)
        if (skill.Aim(2.0f, 0.0f))
            return frame;
    return -1;
}

// The aims of a walk across the play area and back, one a frame, the target moving in steps as
// the pilot's picks would.
std::vector<float> Aims(Skill skill, std::uint64_t seed) {
    BotSkill hand(skill, seed);
    hand.Pressed();
    std::vector<float> aims;
    for (int frame = 0; frame < 300; ++frame) {
        const float target = frame / 60 % 2 == 0 ? 2.5f : -1.5f;
        if (const std::optional<float> aim = hand.Aim(target, 0.5f))
            aims.push_back(*aim);
    }
    return aims;
}

struct ReactionCase {
    Skill skill;
    int frames; // about 250 ms for the casual player and 400 ms for the novice, at 60 a second
};

class SkillReaction : public ::testing::TestWithParam<ReactionCase> {};

TEST_P(SkillReaction, FirstAimComesAReactionTimeAfterThePress) {
    EXPECT_EQ(FramesToFirstAim(BotSkill(GetParam().skill, 1)), GetParam().frames);
    EXPECT_EQ(BotSkill::TraitsOf(GetParam().skill).reactionFrames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Skills, SkillReaction,
                         ::testing::Values(ReactionCase{Skill::Expert, 0},
                                           ReactionCase{Skill::Casual, 15},
                                           ReactionCase{Skill::Novice, 24}));

TEST(BotSkill, AnswersWhatItSawAReactionTimeAgo) {
    BotSkill hand(Skill::Casual, 4);
    const int delay = hand.traits().reactionFrames;
    hand.Pressed();
    // The target jumps from one side to the other; the aims follow only `delay` frames later.
    std::vector<float> aims;
    for (int frame = 0; frame < 3 * delay; ++frame)
        aims.push_back(hand.Aim(frame < delay ? -3.0f : 3.0f, 0.0f).value_or(NAN));
    for (int frame = 0; frame < delay; ++frame)
        EXPECT_TRUE(std::isnan(aims[static_cast<std::size_t>(frame)])) << frame;
    for (int frame = delay; frame < 2 * delay; ++frame)
        EXPECT_LT(aims[static_cast<std::size_t>(frame)], 0) << frame;
    for (int frame = 2 * delay; frame < 3 * delay; ++frame)
        EXPECT_GT(aims[static_cast<std::size_t>(frame)], 0) << frame;
}

TEST(BotSkill, TheExpertAimsExactlyAndNeverSlips) {
    BotSkill expert;
    EXPECT_EQ(expert.skill(), Skill::Expert);
    EXPECT_TRUE(expert.traits().seesWholeLevel);
    for (int frame = 0; frame < 6000; ++frame) {
        EXPECT_EQ(expert.Aim(0.01f * static_cast<float>(frame % 300), 1.0f),
                  0.01f * static_cast<float>(frame % 300));
        ASSERT_FALSE(expert.Slips(frame));
    }
}

struct ErrorCase {
    Skill skill;
};

class SkillError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SkillError, MissesBothWaysWithinItsBounds) {
    const BotSkill::Traits traits = BotSkill::TraitsOf(GetParam().skill);
    const float target = 2.0f;
    const float heroX = -1.0f;
    const float most = traits.gainError * std::fabs(target - heroX) + traits.offsetError;
    int over = 0;
    int under = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        BotSkill hand(GetParam().skill, seed);
        std::optional<float> aim;
        while (!aim)
            aim = hand.Aim(target, heroX);
        EXPECT_LE(std::fabs(*aim - target), most + 1e-5f);
        over += *aim > target;
        under += *aim < target;
    }
    EXPECT_GT(over, 50);
    EXPECT_GT(under, 50);
}

TEST_P(SkillError, RepeatsOnTheSameSeedAndDiffersAcrossSeeds) {
    const Skill skill = GetParam().skill;
    EXPECT_EQ(Aims(skill, 7), Aims(skill, 7));
    EXPECT_NE(Aims(skill, 7), Aims(skill, 8));
}

TEST_P(SkillError, TheFingerSlipsNowAndThenForAWhile) {
    BotSkill hand(GetParam().skill, 11);
    const BotSkill::Traits& traits = hand.traits();
    int slips = 0;
    const long long frames = 60 * 600; // ten minutes of steering
    for (long long frame = 0; frame < frames; ++frame) {
        if (hand.Lifted(frame) || !hand.Slips(frame))
            continue;
        ++slips;
        EXPECT_TRUE(hand.Lifted(frame + traits.liftLeastFrames - 1));
        EXPECT_FALSE(hand.Lifted(frame + traits.liftMostFrames));
    }
    // About liftsPerSecond a second of steering, give or take a third.
    const double expected = traits.liftsPerSecond * 600;
    EXPECT_GT(slips, expected * 2 / 3);
    EXPECT_LT(slips, expected * 4 / 3);
}

INSTANTIATE_TEST_SUITE_P(People, SkillError,
                         ::testing::Values(ErrorCase{Skill::Casual}, ErrorCase{Skill::Novice}));

} // namespace
