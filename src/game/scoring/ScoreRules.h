#pragma once

#include "game/hero/TypeFace.h"

namespace game {

// The arithmetic of a run's score: coins that follow each other quickly make a streak, the
// streak earns a multiplier in tiers, and each coin scores by the level and the multiplier.
// The state stays where it is read (the hero's streak, the hub's score and multiplier); these
// rules only say what it becomes.
class ScoreRules {
public:
    // What one pickup adds to the streak: a coin 1, a dollar or golden coin 5.
    static constexpr int kCoinStreak = 1;
    static constexpr int kDollarStreak = 5;
    // The multiplier with no streak, at the start of a level and after the streak breaks.
    static constexpr int kNoBonus = 1;

    // The hero's face for a streak: happier the longer it runs.
    static TypeFace FaceFor(int streak);
    // The streak breaks once the wait since the last coin reaches maxWait; the wait is only
    // judged in flight, so standing at the bottom never breaks it.
    static bool StreakLost(float waited, float maxWait, bool flying);

    // The multiplier tier a streak earns (5, 10, 20, 50, 100), or 0 below the first tier.
    static int TierFor(int streak);
    // The multiplier after a pickup with this streak: the streak's tier; below the first tier
    // it stays as it is (only a broken streak brings it back to kNoBonus).
    static int BonusAfter(int bonus, int streak);
    // Points of one pickup: (level / 5 + 1) x multiplier in single precision, halves to even;
    // at the highest levels it stops at the largest int.
    static int PointsFor(int level, int bonus);
    // a + b, stopping at the ends of the int range: a score never wraps into a loss.
    static int Sum(int a, int b);

    // What a slot payout of numberBonus times the level score adds to the balance. The
    // product is taken in 64 bits: a big score times a big payout must not wrap into a loss.
    static float SlotPayout(int score, int numberBonus);
    // The win bonus: percent of the level score, halves to even.
    static int WinBonus(int percent, int score);

    // The balance a saved value stands for: never below 0 or beyond the float range (NaN is
    // 0), since the game adds only gains to it and saves it as a float.
    static double SavedBalance(float saved);
    // The balance after a gain, exact in double precision, never beyond the float range. A
    // loss (a slot payout below x1) is not the gains' business: --check reports it.
    static double AddToBalance(double balance, double gain);
    // The float the balance is saved as: the nearest one within the float range.
    static float BalanceToSave(double balance);
};

} // namespace game
