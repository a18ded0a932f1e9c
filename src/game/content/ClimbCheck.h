#pragma once

#include "game/content/ContentData.h"
#include "game/hero/PlayerContent.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// A geometric check that a stack of pickups can be climbed, on the content's own numbers: each
// pickup launches its kind of jump from where the hero first touches it (its collider's bottom
// meeting the top of the hero's trigger, the lowest possible launch), and the next pickup up must
// lie within that rise less a margin, at its highest place if it moves. Boosts at the apex of a
// power-up are left out, and so is what hazards do; a pickup must also lie where the steering
// bounds let the trigger meet it. A stack that passes can be climbed by a player who steers well;
// one that fails may still be climbable, but only by luck.
//
// The content tests hold the shipped levels to the whole climb with a margin. At load every pack
// is held to the start (StartGap): a level whose start jump reaches nothing can be neither won
// nor lost, since the hero falls back to the ground untouched and waits for the tap again.
class ClimbCheck {
public:
    // One rung of a climb: the bottoms of its collider at its lowest and highest place, and
    // the rise it launches (0: the top, nothing launches from it).
    struct Rung {
        std::string name;
        float low = 0;
        float high = 0;
        float rise = 0;
    };

    static constexpr float kMargin = 0.5f;

    // The hero of game.json's world: its jumps, its trigger and its steering bounds. The
    // content must outlive the check. Throws std::invalid_argument without a hero and trigger.
    explicit ClimbCheck(const Content& content);
    // The same, or nothing when the content has no hero with a trigger to climb with.
    static std::optional<ClimbCheck> For(const Content& content);

    // The climbable pickups among the objects, placed `base` units up.
    std::vector<Rung> Pickups(const std::vector<ObjectDef>& objects, float base) const;
    // The hero standing on the ground, about to make its start jump.
    Rung Ground() const;
    // The bottom of the object tagged "LineWin" among the objects, placed `base` units up.
    Rung Finish(const std::vector<ObjectDef>& objects, float base) const;
    // Every object tagged "LineWin" among them, as rungs.
    static std::vector<Rung> Finishes(const std::vector<ObjectDef>& objects, float base);
    // Pickups a trigger held within the steering bounds can never meet.
    std::vector<std::string> OutOfReach(const std::vector<ObjectDef>& objects) const;

    // The rungs, lowest first, and every step from one to the next that is out of reach; rungs
    // above a finish are never needed.
    static std::vector<std::string> Gaps(std::vector<Rung> rungs);
    // What keeps the start jump from the ground from meeting any of the rungs (pickups within
    // the steering bounds, a finish line), with no margin: the jump's full rise; nothing when
    // one is in reach.
    std::optional<std::string> StartGap(const std::vector<Rung>& rungs) const;
    // The climbable pickups a trigger held within the steering bounds can meet, placed `base`
    // units up: the rungs StartGap can count on.
    std::vector<Rung> PickupsInReach(const std::vector<ObjectDef>& objects, float base) const;

private:
    float RiseOf(const std::string& tag) const;

    const PlayerDef* hero_ = nullptr;
    float triggerTop_ = 0;    // from the hero's position to the top of its trigger
    float triggerRadius_ = 0; // how far beside it the trigger reaches
    float left_ = 0;
    float right_ = 0;
};

} // namespace game
