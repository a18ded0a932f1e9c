#pragma once

#include "app/BotRandom.h"
#include "app/Skill.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace app {

// The bot's hand and eye at one skill: how the pilot's pick becomes the finger's drags. A
// casual or novice player sees only what the screen shows, answers it a reaction time later,
// over- or undershoots by an error drawn afresh for each aim and lifts the finger now and then.
// The expert sees the whole level and drags at once and exactly: the bot as it always played.
class BotSkill {
public:
    struct Traits {
        int reactionFrames = 0; // from a sight to the drag that answers it
        // A drag covers the way from the hero to its target times 1 plus up to this either way,
        // and misses by up to offsetError world units besides.
        float gainError = 0;
        float offsetError = 0;
        int aimFrames = 0;        // how long one aim's error holds before the player corrects
        float liftsPerSecond = 0; // how often a steering finger slips off the screen
        int liftLeastFrames = 0;
        int liftMostFrames = 0;
        bool seesWholeLevel = true; // false: only what the main camera shows
    };

    static Traits TraitsOf(Skill skill);

    BotSkill() = default; // the expert
    BotSkill(Skill skill, std::uint64_t seed);

    Skill skill() const { return skill_; }
    const Traits& traits() const { return traits_; }

    // The finger has just come down: the player looks before they drag.
    void Pressed();
    // Where the finger should go this frame, given where the pilot would steer on what it sees
    // now and the hero's x (world units); nothing while the player is still reacting.
    std::optional<float> Aim(float target, float heroX);
    // Asked once a steering frame: true when the finger slips off the screen now.
    bool Slips(long long frame);
    // The finger is off the screen at this frame after a slip.
    bool Lifted(long long frame) const { return frame < liftedUntil_; }

private:
    float Missed(float target, float heroX);

    Skill skill_ = Skill::Expert;
    Traits traits_;
    BotRandom random_;
    std::deque<float> aims_; // the aims of the last reactionFrames frames, oldest first
    std::optional<float> aimedAt_;
    int aimAge_ = 0;
    float gain_ = 0;
    float offset_ = 0;
    long long liftedUntil_ = 0;
};

} // namespace app
