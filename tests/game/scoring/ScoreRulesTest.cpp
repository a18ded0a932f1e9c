/*
 * Tables of inputs and exact results pin down the score arithmetic: streak faces and waits,
 * multiplier tiers, points, sums, the balance and the bonuses. Each table has a case struct, a
 * parameterised fixture and a list of rows, so a new case is just a new row. The two plain Balance
 * tests chain calls instead, because they check what happens as gains add up and at the ends of
 * the range. The functions under test are static and the cases share no state, so they can run in
 * any order.
 */
#include "game/scoring/ScoreRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using game::ScoreRules;
using game::TypeFace;

struct FaceCase {
    int streak;
    TypeFace face;
};

class StreakFace : public testing::TestWithParam<FaceCase> {};

TEST_P(StreakFace, GetsHappierAfterFiveAndTen) {
    EXPECT_EQ(ScoreRules::FaceFor(GetParam().streak), GetParam().face);
}

// The face changes after the limit, not at it: 5 is still normal and 6 is happyA, 10 is still
// happyA and 11 is happyB. The multiplier tiers differ, since they begin at 5 and 10 themselves.
INSTANTIATE_TEST_SUITE_P(
    Table, StreakFace,
    testing::Values(FaceCase{0, TypeFace::normal}, FaceCase{1, TypeFace::normal},
                    FaceCase{5, TypeFace::normal}, FaceCase{6, TypeFace::happyA},
                    FaceCase{10, TypeFace::happyA}, FaceCase{11, TypeFace::happyB},
                    FaceCase{150, TypeFace::happyB}));

struct WaitCase {
    float waited, maxWait;
    bool flying, lost;
};

class StreakWait : public testing::TestWithParam<WaitCase> {};

TEST_P(StreakWait, BreaksAtTheLongestWaitOnlyInFlight) {
    const WaitCase c = GetParam();
    EXPECT_EQ(ScoreRules::StreakLost(c.waited, c.maxWait, c.flying), c.lost);
}

// Reaching the longest wait already breaks the streak, so 1 of 1 is lost and 0.99 is not. Outside
// flight even 5 of 1 keeps it, and a longest wait of 0 breaks it at once in flight.
INSTANTIATE_TEST_SUITE_P(Table, StreakWait,
                         testing::Values(WaitCase{0.99f, 1, true, false},
                                         WaitCase{1, 1, true, true}, WaitCase{5, 1, true, true},
                                         WaitCase{5, 1, false, false},
                                         WaitCase{0.5f, 0.5f, true, true},
                                         WaitCase{0, 0, true, true}));

struct TierCase {
    int bonus, streak, tier, after;
};

class MultiplierTier : public testing::TestWithParam<TierCase> {};

// Below a streak of 5 the tier is 0, which means no change, so BonusAfter returns the bonus it was
// given. From 5 on the tier replaces the bonus, even a higher one: 50 at a streak of 10 becomes
// 10.
TEST_P(MultiplierTier, FollowsTheStreakFromTheFirstTierUp) {
    const TierCase c = GetParam();
    EXPECT_EQ(ScoreRules::TierFor(c.streak), c.tier);
    EXPECT_EQ(ScoreRules::BonusAfter(c.bonus, c.streak), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, MultiplierTier,
                         testing::Values(TierCase{1, 0, 0, 1}, TierCase{1, 4, 0, 1},
                                         TierCase{20, 4, 0, 20}, // below the first tier: kept
                                         TierCase{1, 5, 5, 5}, TierCase{1, 9, 5, 5},
                                         TierCase{5, 10, 10, 10}, TierCase{10, 19, 10, 10},
                                         TierCase{10, 25, 20, 20}, // tiers may be skipped
                                         TierCase{1, 49, 20, 20}, TierCase{1, 50, 50, 50},
                                         TierCase{1, 99, 50, 50}, TierCase{1, 100, 100, 100},
                                         TierCase{50, 150, 100, 100},
                                         TierCase{50, 10, 10, 10})); // a lower tier is taken

struct PointsCase {
    int level, bonus, points;
};

class PickupPoints : public testing::TestWithParam<PointsCase> {};

TEST_P(PickupPoints, GrowWithTheLevelAndTheMultiplier) {
    EXPECT_EQ(ScoreRules::PointsFor(GetParam().level, GetParam().bonus), GetParam().points);
}

// Each level adds a fifth of the bonus: level 1 at x20 gives 20 * 1.2 = 24, and level 10 at x5
// gives 5 * 3 = 15. At x1, level 4 gives 1.8, which rounds to 2, and level 7 gives 2.4, which
// rounds to 2.
INSTANTIATE_TEST_SUITE_P(
    Table, PickupPoints,
    testing::Values(PointsCase{0, 1, 1}, PointsCase{0, 5, 5}, PointsCase{1, 1, 1},
                    PointsCase{1, 20, 24}, PointsCase{2, 5, 7}, PointsCase{2, 100, 140},
                    PointsCase{3, 10, 16}, PointsCase{5, 50, 100}, PointsCase{10, 5, 15},
                    PointsCase{10, 100, 300},
                    // at x1 the fraction goes to the nearest whole point
                    PointsCase{2, 1, 1}, PointsCase{4, 1, 2}, PointsCase{7, 1, 2},
                    PointsCase{12, 1, 3}, PointsCase{-5, 1, 0},
                    // the highest levels stop at the largest score
                    PointsCase{INT_MAX, 100, INT_MAX}, PointsCase{INT_MAX, 5, INT_MAX}));

struct SumCase {
    int a, b, sum;
};

class ScoreSum : public testing::TestWithParam<SumCase> {};

// Signed overflow is undefined in C++, so a sum past either end must be caught and held at that
// end, not left to wrap.
TEST_P(ScoreSum, StopsAtTheEndsOfTheIntRange) {
    EXPECT_EQ(ScoreRules::Sum(GetParam().a, GetParam().b), GetParam().sum);
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreSum,
                         testing::Values(SumCase{1, 2, 3}, SumCase{INT_MAX, 1, INT_MAX},
                                         SumCase{INT_MAX, INT_MAX, INT_MAX},
                                         SumCase{INT_MIN, -1, INT_MIN},
                                         SumCase{INT_MAX - 5, 3, INT_MAX - 2}));

struct BalanceCase {
    float saved;
    double balance;
};

class SavedBalance : public testing::TestWithParam<BalanceCase> {};

// The balance is saved as a float but kept as a double in play. Negative and NaN saves load as 0
// and infinity as the largest float, so play starts from a finite amount that is not negative.
TEST_P(SavedBalance, IsWhatTheGameCanReach) {
    EXPECT_EQ(ScoreRules::SavedBalance(GetParam().saved), GetParam().balance);
}

constexpr float kMostFloat = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, SavedBalance,
    testing::Values(BalanceCase{0, 0}, BalanceCase{1234.5f, 1234.5}, BalanceCase{-1, 0},
                    BalanceCase{-1e30f, 0}, BalanceCase{std::nanf(""), 0},
                    BalanceCase{std::numeric_limits<float>::infinity(), kMostFloat},
                    BalanceCase{kMostFloat, kMostFloat},
                    // an old save's float loads as exactly the same number
                    BalanceCase{2e10f, static_cast<double>(2e10f)}));

// Near 2e10 neighbouring floats lie 2048 apart, so a float balance would lose each of these gains
// of 150 to 249. The double keeps them all, 15000 + 4950 = 19950 in total, and rounding happens
// just once, on saving.
TEST(Balance, EveryGainCountsPastTheFloatPrecision) {
    double balance = ScoreRules::SavedBalance(2e10f);
    for (int level = 0; level < 100; ++level)
        balance = ScoreRules::AddToBalance(balance, 150 + level);
    EXPECT_EQ(balance, static_cast<double>(2e10f) + 100 * 150 + 99 * 100 / 2);
    EXPECT_EQ(ScoreRules::BalanceToSave(balance), static_cast<float>(balance));
}

TEST(Balance, NeverLeavesTheRangeItIsSavedIn) {
    EXPECT_EQ(ScoreRules::AddToBalance(kMostFloat, kMostFloat), kMostFloat);
    EXPECT_EQ(ScoreRules::BalanceToSave(1e300), kMostFloat);
    // BalanceToSave holds values to the float range on both sides and doesn't raise a negative one
    // to 0, as SavedBalance does on loading.
    EXPECT_EQ(ScoreRules::BalanceToSave(-1e300), -kMostFloat);
}

struct PayoutCase {
    int score, numberBonus;
    float add;
};

class SlotPayout : public testing::TestWithParam<PayoutCase> {};

// The payout is the score times one less than the multiplier: 40 at x3 adds 80, 7 at x150 adds 7 *
// 149 = 1043, and x1 adds nothing.
TEST_P(SlotPayout, AddsAllButOneLevelScore) {
    EXPECT_EQ(ScoreRules::SlotPayout(GetParam().score, GetParam().numberBonus), GetParam().add);
}

INSTANTIATE_TEST_SUITE_P(Table, SlotPayout,
                         testing::Values(PayoutCase{40, 3, 80}, PayoutCase{40, 1, 0},
                                         PayoutCase{0, 150, 0}, PayoutCase{7, 150, 1043},
                                         // no wrap in 32 bits: a loss would be paid out
                                         PayoutCase{INT_MAX, 150,
                                                    static_cast<float>(INT_MAX * 149.0)}));

struct WinCase {
    int percent, score, bonus;
};

class WinBonus : public testing::TestWithParam<WinCase> {};

TEST_P(WinBonus, IsAPercentOfTheLevelScore) {
    EXPECT_EQ(ScoreRules::WinBonus(GetParam().percent, GetParam().score), GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(Table, WinBonus,
                         testing::Values(WinCase{5, 0, 0}, WinCase{5, 100, 5}, WinCase{17, 100, 17},
                                         WinCase{10, 25, 2}, // 2.5 to even
                                         WinCase{10, 35, 4}, // 3.5 to even
                                         WinCase{17, 1000, 170}, WinCase{12, 7, 1}));

} // namespace
