/*
 * Judges from the content alone, without running a level, whether the hero can climb from pickup
 * to pickup. The constructor takes the hero's jumps, trigger size and steering bounds; the other
 * methods walk an object tree and turn pickups and finish lines into rungs. A rung holds the
 * lowest and highest y of a collider's bottom and the rise of the jump it gives. StartGap tests
 * the first jump from the ground, and Gaps compares neighbouring rungs. Only positions are added
 * up: rotation and scale play no part.
 */
#include "game/content/ClimbCheck.h"

#include "game/content/engine/ColliderContent.h"
#include "game/items/MoveItemsContent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace game {

namespace {

// An object of a tree with where it sits: its position added to its parents'.
struct Placed {
    const ObjectDef* def;
    engine::Vec2 at;
    // The list that holds the object itself, where Places looks up waypoints by name. Like `def`,
    // it points into the content and is valid only as long as that is.
    const std::vector<ObjectDef>* siblings;
};

// Visits a parent before its children, passing its summed position down: a child at (1, 2) under a
// parent at (0, 10) is visited at (1, 12).
void Visit(const std::vector<ObjectDef>& objects, engine::Vec2 origin,
           const std::function<void(const Placed&)>& visit) {
    for (const ObjectDef& o : objects) {
        const engine::Vec2 at{origin.x + o.position.x, origin.y + o.position.y};
        visit({&o, at, &objects});
        Visit(o.children, at, visit);
    }
}

const ObjectDef* Named(const std::vector<ObjectDef>& objects, const std::string& name) {
    for (const ObjectDef& o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

// Where a root path of the world ("Bounds/MaxLeft") leads, in world units.
engine::Vec2 WorldPosition(const std::vector<ObjectDef>& world, const std::string& path) {
    const std::vector<ObjectDef>* level = &world;
    engine::Vec2 at{};
    std::size_t begin = path.starts_with('/') ? 1 : 0;
    // For "Bounds/MaxLeft" the names span 0 to 6 and 7 to 14; `begin` then becomes 15, past the
    // size of 14, and the loop ends. An empty path still looks up one empty name instead of
    // returning the origin unchecked.
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const ObjectDef* o = Named(*level, path.substr(begin, end - begin));
        if (!o)
            throw std::invalid_argument("no world object at " + path);
        at = {at.x + o->position.x, at.y + o->position.y};
        level = &o->children;
        begin = end + 1;
    }
    return at;
}

// Half the collider's size on each axis, and its offset.
engine::Vec2 HalfSize(const ColliderDef& c) {
    return c.shape == ColliderDef::Shape::Circle ? engine::Vec2{c.radius, c.radius}
                                                 : engine::Vec2{c.size.x / 2, c.size.y / 2};
}

// Every place the object takes: its own, or each waypoint of its path.
std::vector<engine::Vec2> Places(const Placed& p) {
    const MoveItemsDef* mover = p.def->Find<MoveItemsDef>();
    if (!mover)
        return {p.at};
    // Waypoints are siblings, so their positions are relative to the same parent. An object at (3,
    // 12) with a local position of (1, 2) has its parent at (2, 10), and a waypoint at local (4,
    // 5) is then at (6, 15).
    const engine::Vec2 parent{p.at.x - p.def->position.x, p.at.y - p.def->position.y};
    std::vector<engine::Vec2> places;
    // A waypoint whose target is not among the siblings is skipped, so the result can be empty.
    for (const MoveItemsDef::Waypoint& point : mover->listPath)
        if (const ObjectDef* target = Named(*p.siblings, point.target))
            places.push_back({parent.x + target->position.x, parent.y + target->position.y});
    return places;
}

bool Climbable(const std::string& tag) {
    static const char* const kTags[] = {"Coin",      "Dollar", "Golden", "Spring",
                                        "Parachute", "Rocket", "Magnet", "Extinguisher"};
    return std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags);
}

} // namespace

ClimbCheck::ClimbCheck(const Content& content) {
    const ObjectDef* hero = nullptr;
    for (const ObjectDef& o : content.world)
        if (o.Has<PlayerDef>())
            hero = &o;
    if (!hero)
        throw std::invalid_argument("the content has no hero");
    // Points into `content`, which must therefore outlive this object.
    hero_ = hero->Find<PlayerDef>();
    bool found = false;
    // Starts from the origin, not the hero's position, so the trigger's top is a height above the
    // hero's own origin. Ground relies on this.
    Visit(hero->children, {}, [&](const Placed& p) {
        if (!p.def->Has("checkItems") || !p.def->Has<ColliderDef>())
            return;
        const ColliderDef& c = *p.def->Find<ColliderDef>();
        triggerTop_ = p.at.y + c.offset.y + HalfSize(c).y;
        triggerRadius_ = HalfSize(c).x;
        found = true;
    });
    if (!found)
        throw std::invalid_argument("the hero has no trigger");
    left_ = WorldPosition(content.world, hero_->rig.at("maxLeft")).x;
    right_ = WorldPosition(content.world, hero_->rig.at("maxRight")).x;
}

// Content that lacks a hero, a trigger or a bounds object gives no checker instead of an
// exception.
std::optional<ClimbCheck> ClimbCheck::For(const Content& content) {
    try {
        return ClimbCheck(content);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

float ClimbCheck::RiseOf(const std::string& tag) const {
    const char* jump = "jumpCoin"; // coin, parachute, magnet, extinguisher
    if (tag == "Dollar" || tag == "Golden")
        jump = "jumpDollar";
    else if (tag == "Spring")
        jump = "jumpSpring";
    else if (tag == "Rocket")
        jump = "jumpRocket";
    return hero_->jumps.at(jump).distance;
}

std::vector<ClimbCheck::Rung> ClimbCheck::Pickups(const std::vector<ObjectDef>& objects,
                                                  float base) const {
    std::vector<Rung> rungs;
    Visit(objects, {0, base}, [&](const Placed& p) {
        if (!Climbable(p.def->tag) || !p.def->Has<ColliderDef>())
            return;
        const ColliderDef& c = *p.def->Find<ColliderDef>();
        Rung rung{p.def->name, INFINITY, -INFINITY, RiseOf(p.def->tag)};
        // A still pickup has low equal to high. One moving between y 10 and y 14, with a half
        // height of 0.5 and no offset, gets low 9.5 and high 13.5.
        for (const engine::Vec2 place : Places(p)) {
            const float bottom = place.y + c.offset.y - HalfSize(c).y;
            rung.low = std::min(rung.low, bottom);
            rung.high = std::max(rung.high, bottom);
        }
        rungs.push_back(rung);
    });
    return rungs;
}

ClimbCheck::Rung ClimbCheck::Ground() const {
    // Standing at y 0, the trigger's top is where a pickup resting on it would have its bottom.
    return {"ground", triggerTop_, triggerTop_, hero_->jumps.at("jumpStart").distance};
}

std::vector<ClimbCheck::Rung> ClimbCheck::Finishes(const std::vector<ObjectDef>& objects,
                                                   float base) {
    std::vector<Rung> lines;
    Visit(objects, {0, base}, [&](const Placed& p) {
        if (p.def->tag != "LineWin" || !p.def->Has<ColliderDef>())
            return;
        const ColliderDef& c = *p.def->Find<ColliderDef>();
        const float bottom = p.at.y + c.offset.y - HalfSize(c).y;
        lines.push_back({"finish line", bottom, bottom, 0});
    });
    return lines;
}

ClimbCheck::Rung ClimbCheck::Finish(const std::vector<ObjectDef>& objects, float base) const {
    const std::vector<Rung> lines = Finishes(objects, base);
    // None and several are both refused, so the caller never gets an arbitrary one.
    if (lines.size() != 1)
        throw std::invalid_argument("expected one finish line");
    return lines.front();
}

std::vector<ClimbCheck::Rung> ClimbCheck::PickupsInReach(const std::vector<ObjectDef>& objects,
                                                         float base) const {
    std::vector<Rung> rungs;
    Visit(objects, {0, base}, [&](const Placed& p) {
        if (!Climbable(p.def->tag) || !p.def->Has<ColliderDef>())
            return;
        const ColliderDef& c = *p.def->Find<ColliderDef>();
        Rung rung{p.def->name, INFINITY, -INFINITY, RiseOf(p.def->tag)};
        for (const engine::Vec2 place : Places(p)) {
            const float x = place.x + c.offset.x;
            // How far the pickup's centre lies outside the steering bounds, 0 within them, against
            // the two half widths together. With bounds of -2 to 2, a pickup at x 3 is 1 away;
            // half widths of 0.3 and 0.5 reach only 0.8, so that place is left out. Merely
            // touching counts as out of reach.
            if (std::max({left_ - x, x - right_, 0.0f}) >= triggerRadius_ + HalfSize(c).x)
                continue; // the trigger never gets beside it here
            const float bottom = place.y + c.offset.y - HalfSize(c).y;
            rung.low = std::min(rung.low, bottom);
            rung.high = std::max(rung.high, bottom);
        }
        // With no place in reach, low is still INFINITY and high -INFINITY, and the pickup is
        // dropped.
        if (rung.low <= rung.high)
            rungs.push_back(rung);
    });
    return rungs;
}

std::optional<std::string> ClimbCheck::StartGap(const std::vector<Rung>& rungs) const {
    const Rung ground = Ground();
    const Rung* lowest = nullptr;
    for (const Rung& rung : rungs) {
        // Met at its lowest place, on the way up from the ground.
        if (rung.low <= ground.low + ground.rise)
            return std::nullopt;
        if (!lowest || rung.low < lowest->low)
            lowest = &rung;
    }
    std::ostringstream gap;
    gap << "the start jump from the ground rises to " << ground.low + ground.rise << " and meets ";
    if (lowest)
        gap << "nothing: the lowest pickup in reach, \"" << lowest->name << "\", is at "
            << lowest->low;
    else
        gap << "nothing: no pickup lies within the steering bounds";
    return gap.str();
}

// Lists places rather than objects: a moving pickup appears once for each waypoint out of reach,
// even if others are within it.
std::vector<std::string> ClimbCheck::OutOfReach(const std::vector<ObjectDef>& objects) const {
    std::vector<std::string> out;
    Visit(objects, {}, [&](const Placed& p) {
        if (!Climbable(p.def->tag) || !p.def->Has<ColliderDef>())
            return;
        const ColliderDef& c = *p.def->Find<ColliderDef>();
        for (const engine::Vec2 place : Places(p)) {
            const float x = place.x + c.offset.x;
            const float beside = std::max({left_ - x, x - right_, 0.0f});
            if (beside >= triggerRadius_ + HalfSize(c).x)
                out.push_back(p.def->name + " at x " + std::to_string(x));
        }
    });
    return out;
}

std::vector<std::string> ClimbCheck::Gaps(std::vector<Rung> rungs) {
    // Sorted by the highest place, since that is the one Gaps demands be reached; equal heights
    // keep their order. The list is a copy, so the caller's stays as it was.
    std::stable_sort(rungs.begin(), rungs.end(),
                     [](const Rung& a, const Rung& b) { return a.high < b.high; });
    std::vector<std::string> gaps;
    // Stops at the first rung without a rise, such as a finish line, so nothing above it is
    // checked. Adding 1 to `i` rather than subtracting from the size keeps an empty list from
    // wrapping round.
    for (std::size_t i = 0; i + 1 < rungs.size() && rungs[i].rise > 0; ++i) {
        const Rung& from = rungs[i];
        const Rung& to = rungs[i + 1];
        // The worst case: leaving from the lowest place and arriving at the highest. From a pickup
        // moving between 10 and 12 to one at 14, the gap is 4, not 2.
        const float gap = to.high - from.low;
        if (gap > from.rise - kMargin)
            gaps.push_back(from.name + " to " + to.name + ": " + std::to_string(gap) +
                           " up, a rise of " + std::to_string(from.rise) + " reaches " +
                           std::to_string(from.rise - kMargin));
    }
    return gaps;
}

} // namespace game
