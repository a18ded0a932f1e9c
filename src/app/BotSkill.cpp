#include "app/BotSkill.h"

#include <cmath>

namespace app {

namespace {

// A target that moves by more than this is a new pickup: the player aims again.
constexpr float kNewTargetUnits = 0.5f;
constexpr float kFramesPerSecond = 60;
// Kept apart from the game's own draws even on the same seed.
constexpr std::uint64_t kSalt = 0x5b07a11ce5ULL;

} // namespace

BotSkill::Traits BotSkill::TraitsOf(Skill skill) {
    switch (skill) {
    case Skill::Expert:
        return {};
    case Skill::Casual:
        // A quarter second to react; a drag within a quarter of its length.
        return {.reactionFrames = 15,
                .gainError = 0.25f,
                .offsetError = 0.3f,
                .aimFrames = 30,
                .liftsPerSecond = 0.1f,
                .liftLeastFrames = 8,
                .liftMostFrames = 24,
                .seesWholeLevel = false};
    case Skill::Novice:
        return {.reactionFrames = 24,
                .gainError = 0.5f,
                .offsetError = 0.6f,
                .aimFrames = 40,
                .liftsPerSecond = 0.25f,
                .liftLeastFrames = 12,
                .liftMostFrames = 36,
                .seesWholeLevel = false};
    }
    return {};
}

BotSkill::BotSkill(Skill skill, std::uint64_t seed)
    : skill_(skill), traits_(TraitsOf(skill)), random_(seed ^ kSalt) {}

void BotSkill::Pressed() {
    aims_.clear();
    aimedAt_.reset();
}

std::optional<float> BotSkill::Aim(float target, float heroX) {
    if (skill_ == Skill::Expert)
        return target;
    aims_.push_back(Missed(target, heroX));
    if (static_cast<int>(aims_.size()) <= traits_.reactionFrames)
        return std::nullopt;
    const float aim = aims_.front();
    aims_.pop_front();
    return aim;
}

// The aim a person's drag would reach: the error of one aim holds until the target changes or
// the player looks again and corrects.
float BotSkill::Missed(float target, float heroX) {
    if (!aimedAt_ || std::fabs(target - *aimedAt_) > kNewTargetUnits ||
        ++aimAge_ >= traits_.aimFrames) {
        aimedAt_ = target;
        aimAge_ = 0;
        gain_ = random_.Spread(traits_.gainError);
        offset_ = random_.Spread(traits_.offsetError);
    }
    return target + (target - heroX) * gain_ + offset_;
}

bool BotSkill::Slips(long long frame) {
    if (traits_.liftsPerSecond <= 0)
        return false;
    if (random_.Unit() >= traits_.liftsPerSecond / kFramesPerSecond)
        return false;
    liftedUntil_ = frame + random_.Between(traits_.liftLeastFrames, traits_.liftMostFrames);
    return true;
}

} // namespace app
