#pragma once

#include "engine/core/SceneObject.h"
#include "engine/render/Bounds.h"

#include <optional>
#include <string>
#include <vector>

namespace game {
class PlayerManager;
}

namespace app {

// The bot's eye on the level: where the hero should steer to, from what the map copy holds.
// It aims for the pickup the hero meets first: the nearest above it within the rise under way
// (below it while it falls), near ones before far ones, preferring power-ups, leading one that
// moves to where it will be, and passing over any pickup whose way there crosses what would
// harm the hero: a rock or a bomb (a bomb is harmless with the extinguisher, and both while
// riding a spring, parachute or rocket) or a death zone (always).
class BotPilot {
public:
    // What touching an item does to the run.
    enum class Touch { Pickup, Rock, Bomb, Death };

    // The world x to steer to; the hero's own x when nothing is worth reaching. Called once a
    // frame while the hero is steered: it follows how the pickups move. With a sight it knows
    // only the items inside it, as a player knows only what the screen shows.
    float TargetX(const game::PlayerManager& hero, engine::SceneObject* map,
                  std::optional<engine::Bounds> sight = std::nullopt);

private:
    struct Item {
        engine::ObjectRef object;
        Touch touch = Touch::Pickup;
        float worth = 0;     // how much the bot prefers a pickup, in world units of distance
        engine::Vec3 last{}; // where it was the frame before, to lead one that moves
        bool seen = false;
    };

    static bool Harms(Touch touch, const game::PlayerManager& hero);

    void Survey(engine::SceneObject& map);
    void Collect(engine::SceneObject& object);
    bool Blocked(const game::PlayerManager& hero, engine::Vec3 from, engine::Vec3 to,
                 const std::optional<engine::Bounds>& sight) const;

    engine::ObjectRef map_;
    std::vector<Item> items_;
    int framesToSurvey_ = 0;
};

} // namespace app
