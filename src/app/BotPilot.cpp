#include "app/BotPilot.h"

#include "engine/core/Scene.h"
#include "game/hero/PlayerManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace app {

namespace {

// The map builds its pieces when it first runs and the magnet moves coins into it: looking
// again now and then keeps the list current at a tiny fraction of a frame's cost.
constexpr int kSurveyFrames = 30;
// Where the hero's trigger sits above its feet, and how near (centre to centre) a hazard may
// pass before it touches: the trigger's radius and half the widest hazard, a storm cloud.
constexpr float kTriggerHeight = 0.3f;
constexpr float kHazardClearance = 1.45f;
// A unit sideways costs this much more than a unit up or down: the hero glides across the
// whole play area in the half second of a steering tween, but a far pickup leaves less time.
constexpr float kSideCost = 0.6f;
// The hero follows the finger a quarter second behind, and climbs about 10 units a second.
constexpr float kSteerLag = 0.25f;
constexpr float kLeadPerHeight = 0.1f;
constexpr float kLeadMost = 0.7f;

using Touch = BotPilot::Touch;

struct Kind {
    std::string_view tag;
    Touch touch;
    float worth;
};

constexpr Kind kKinds[] = {{"Coin", Touch::Pickup, 0},      {"Dollar", Touch::Pickup, 1},
                           {"Golden", Touch::Pickup, 1},    {"Spring", Touch::Pickup, 3},
                           {"Parachute", Touch::Pickup, 3}, {"Rocket", Touch::Pickup, 4},
                           {"Magnet", Touch::Pickup, 2},    {"Extinguisher", Touch::Pickup, 2},
                           {"LineWin", Touch::Pickup, 10},  {"Rock", Touch::Rock, 0},
                           {"Bomb", Touch::Bomb, 0},        {"Death", Touch::Death, 0}};

bool Seen(const std::optional<engine::Bounds>& sight, engine::Vec3 at) {
    return !sight || sight->Contains({at.x, at.y});
}

const Kind* KindOf(const std::string& tag) {
    for (const Kind& k : kKinds)
        if (k.tag == tag)
            return &k;
    return nullptr;
}

} // namespace

float BotPilot::TargetX(const game::PlayerManager& hero, engine::SceneObject* map,
                        std::optional<engine::Bounds> sight) {
    const engine::Vec3 at = hero.transform().position();
    if (!map)
        return at.x;
    if (map_.get() != map || --framesToSurvey_ <= 0)
        Survey(*map);

    const float feet = at.y + kTriggerHeight;
    const bool rising = at.y < hero.nextPoint;
    // The rise under way reaches nextPoint; a fall ends there.
    const float low = rising ? feet : hero.nextPoint + kTriggerHeight;
    const float high = rising ? hero.nextPoint + kTriggerHeight + 0.5f : feet;

    const float frameTime = hero.scene().time.frameTime();
    float best = std::numeric_limits<float>::max();
    float bestX = at.x;
    for (Item& item : items_) {
        const engine::SceneObject* object = item.object.get();
        if (item.touch != Touch::Pickup || !object || !object->IsActive())
            continue;
        const engine::Vec3 p = object->transform().position();
        const float speedX = item.seen && frameTime > 0 ? (p.x - item.last.x) / frameTime : 0;
        item.last = p;
        item.seen = true;
        if (p.y < low || p.y > high || !Seen(sight, p))
            continue;
        const float height = std::fabs(p.y - feet);
        // A moving pickup is met where it will be by the time the hero gets there.
        const float x = p.x + speedX * std::min(kLeadMost, kSteerLag + height * kLeadPerHeight);
        const float side = std::fabs(x - at.x);
        const float cost = height + side * kSideCost - item.worth;
        if (cost < best && !Blocked(hero, at, {x, p.y, p.z}, sight)) {
            best = cost;
            bestX = x;
        }
    }
    return bestX;
}

bool BotPilot::Harms(Touch touch, const game::PlayerManager& hero) {
    const bool riding = hero.usingSpring || hero.usingParachute || hero.usingRocket;
    switch (touch) {
    case Touch::Pickup:
        return false;
    case Touch::Rock:
        return !riding;
    case Touch::Bomb:
        return !riding && !hero.usingExtinguisher;
    case Touch::Death:
        return true;
    }
    return false;
}

bool BotPilot::Blocked(const game::PlayerManager& hero, engine::Vec3 from, engine::Vec3 to,
                       const std::optional<engine::Bounds>& sight) const {
    const float fromY = from.y + kTriggerHeight;
    const float lowY = std::min(fromY, to.y) - kHazardClearance;
    const float highY = std::max(fromY, to.y) + kHazardClearance;
    for (const Item& item : items_) {
        const engine::SceneObject* object = item.object.get();
        if (!object || !object->IsActive() || !Harms(item.touch, hero))
            continue;
        const engine::Vec3 h = object->transform().position();
        if (h.y < lowY || h.y > highY || !Seen(sight, h))
            continue;
        // Where the hero's way passes that height, drawn as a straight line.
        const float span = to.y - fromY;
        const float t = std::fabs(span) < 1e-3f ? 1.0f : std::clamp((h.y - fromY) / span, 0.f, 1.f);
        const float x = from.x + (to.x - from.x) * t;
        if (std::fabs(h.x - x) < kHazardClearance)
            return true;
    }
    return false;
}

void BotPilot::Survey(engine::SceneObject& map) {
    map_ = map.Ref();
    items_.clear();
    Collect(map);
    framesToSurvey_ = kSurveyFrames;
}

void BotPilot::Collect(engine::SceneObject& object) {
    if (const Kind* kind = KindOf(object.tag()))
        items_.push_back({object.Ref(), kind->touch, kind->worth});
    for (int i = 0; i < object.childCount(); ++i)
        Collect(object.GetChild(i));
}

} // namespace app
