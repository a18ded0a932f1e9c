/*
 * Turns streak lengths into faces and multiplier tiers, and level, multiplier and score into
 * points and payouts. Nothing here keeps state: the caller passes the current values in and stores
 * what comes back. PointsFor and WinBonus compute in float and share RoundHalfEven to get back to
 * an int, while SlotPayout multiplies as integers first.
 */
#include "game/scoring/ScoreRules.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

// Rounded to even and held within an int: a level far beyond any played (a damaged save)
// would otherwise give points no int holds.
int RoundHalfEven(float value) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Written as a negated comparison so that NaN, which fails every comparison, also lands here
    // instead of reaching the cast.
    if (!(rounded > static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

} // namespace

TypeFace ScoreRules::FaceFor(int streak) {
    if (streak > 10)
        return TypeFace::happyB;
    if (streak > 5)
        return TypeFace::happyA;
    return TypeFace::normal;
}

bool ScoreRules::StreakLost(float waited, float maxWait, bool flying) {
    return flying && waited >= maxWait;
}

int ScoreRules::TierFor(int streak) {
    // Tested from the highest tier down, so the first match is the largest one reached: a streak
    // of 37 gives 20.
    if (streak >= 100)
        return 100;
    if (streak >= 50)
        return 50;
    if (streak >= 20)
        return 20;
    if (streak >= 10)
        return 10;
    if (streak >= 5)
        return 5;
    return 0;
}

int ScoreRules::BonusAfter(int bonus, int streak) {
    const int tier = TierFor(streak);
    return tier == 0 ? bonus : tier;
}

int ScoreRules::PointsFor(int level, int bonus) {
    // The level is divided as a float, so level 3 with multiplier 5 gives (0.6 + 1) x 5 = 8;
    // integer division would drop the 0.6.
    return RoundHalfEven((static_cast<float>(level) / 5.0f + 1.0f) * static_cast<float>(bonus));
}

float ScoreRules::SlotPayout(int score, int numberBonus) {
    // One share of the score is taken off: a score of 200 at 3 adds 400, at 1 adds 0, and at 0
    // gives -200.
    return static_cast<float>(static_cast<long long>(score) * (numberBonus - 1LL));
}

int ScoreRules::WinBonus(int percent, int score) {
    return RoundHalfEven(static_cast<float>(percent) / 100.0f * static_cast<float>(score));
}

} // namespace game
