#pragma once

#include "engine/core/Scene.h"

#include <cstddef>
#include <memory>
#include <vector>

class b2World;

namespace engine {

class Collider;

// The scene's 2D trigger world: a zero-gravity Box2D world of sensors. Each fixed step it moves
// the bodies of colliders whose transforms changed, steps Box2D, and only then calls
// OnContactBegin for the contacts that began, so game code never runs inside Box2D.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    Phase phase() const override { return Phase::Physics; }
    void Step(Scene& scene, float frameTime) override;

    // Enabled colliders on active objects: the ones that can touch.
    std::size_t activeColliders() const { return live_.size(); }
    // Bodies in the Box2D world, enabled or not.
    std::size_t bodyCount() const;

private:
    friend class Collider;
    struct Impl;
    struct Begin {
        Collider* a;
        Collider* b;
    };

    b2World& box2d();
    void Track(Collider& collider);
    void Untrack(Collider& collider);
    void SyncMoved();
    void Dispatch();
    void Deliver(std::size_t contact, bool toA);

    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> live_;
    // Filled by Box2D during the step, emptied by the dispatch after it.
    std::vector<Begin> begins_;
};

} // namespace engine
