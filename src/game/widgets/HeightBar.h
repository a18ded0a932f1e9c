#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

namespace game {

// A slim bar of the hero's climb: its `hero` marker rides up the bar from the ground (the
// bar's bottom) to the finish line (its top), and its `best` marker stands at the highest the
// hero got in the earlier tries of this level since the game started, hidden before a second
// try. Heights are the hero's world y over the finish line's; the bar is the UIRect of its own
// object, and the markers move along its height. A try begins with each map the hub spawns;
// a map of another level forgets the best. Each try's finish line, once its map has built
// it, is a `height` trace event.
class HeightBar : public engine::Component {
public:
    engine::SceneObject* hero = nullptr;
    engine::SceneObject* best = nullptr;

    // How far up the bar a height stands: 0 at the ground, 1 at the finish and above; 0 while
    // the finish is unknown.
    static float Progress(float height, float finish);

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // The finish line's height, the hero's height and progress, and the earlier tries' best
    // (null before a second try), for the runner's dump.
    nlohmann::json DumpState() const;

private:
    void StartTry(engine::SceneObject* map, int level);
    void FindFinish();
    void Place(engine::SceneObject* marker, float progress) const;

    engine::ObjectRef map_; // the map copy of this try
    int level_ = -1;
    float finish_ = 0;       // 0 until the map has built its finish line
    float height_ = 0;       // the hero's, never below the ground
    float bestNow_ = 0;      // the highest of this try
    float bestEarlier_ = -1; // the highest of the earlier tries; below 0 when none
};

} // namespace game
