#include "game/scoring/ScoreRules.h"

#include <cmath>

namespace game {

namespace {

int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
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
    return RoundHalfEven((static_cast<float>(level) / 5.0f + 1.0f) * static_cast<float>(bonus));
}

float ScoreRules::SlotPayout(int score, int numberBonus) {
    return static_cast<float>(static_cast<long long>(score) * (numberBonus - 1LL));
}

int ScoreRules::WinBonus(int percent, int score) {
    return RoundHalfEven(static_cast<float>(percent) / 100.0f * static_cast<float>(score));
}

} // namespace game
