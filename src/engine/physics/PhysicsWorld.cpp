#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

namespace engine {

namespace {

// A world of sensors has no constraints to solve.
constexpr int kVelocityIterations = 1;
constexpr int kPositionIterations = 1;
constexpr std::size_t kExpectedBeginsPerStep = 64;

Collider& ColliderOf(b2Fixture& fixture) {
    return *reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

} // namespace

struct PhysicsWorld::Impl {
    // Keeps the colliders of one object from touching each other.
    struct Filter : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            return &ColliderOf(*a).sceneObject() != &ColliderOf(*b).sceneObject();
        }
    };
    // Only records: Box2D is mid-step, so game code must wait for the dispatch.
    struct Listener : b2ContactListener {
        explicit Listener(std::vector<Begin>& out) : begins(&out) {}
        void BeginContact(b2Contact* contact) override {
            begins->push_back(
                {&ColliderOf(*contact->GetFixtureA()), &ColliderOf(*contact->GetFixtureB())});
        }
        std::vector<Begin>* begins;
    };

    explicit Impl(std::vector<Begin>& begins) : world(b2Vec2(0.0f, 0.0f)), listener(begins) {
        world.SetContactFilter(&filter);
        world.SetContactListener(&listener);
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false); // sensors never tunnel-test
    }

    b2World world;
    Filter filter;
    Listener listener;
};

PhysicsWorld::PhysicsWorld(Scene& /*scene*/) : impl_(std::make_unique<Impl>(begins_)) {
    begins_.reserve(kExpectedBeginsPerStep);
}

PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

b2World& PhysicsWorld::box2d() {
    return impl_->world;
}

void PhysicsWorld::Track(Collider& collider) {
    if (collider.liveIndex_ != Collider::kNotLive)
        return;
    collider.liveIndex_ = live_.size();
    live_.push_back(&collider);
}

void PhysicsWorld::Untrack(Collider& collider) {
    const std::size_t index = collider.liveIndex_;
    if (index == Collider::kNotLive)
        return;
    live_[index] = live_.back();
    live_[index]->liveIndex_ = index;
    live_.pop_back();
    collider.liveIndex_ = Collider::kNotLive;
    // A begin still waiting for dispatch must not reach a collider that left, or its memory.
    for (Begin& b : begins_) {
        if (b.a == &collider)
            b.a = nullptr;
        if (b.b == &collider)
            b.b = nullptr;
    }
}

void PhysicsWorld::Step(Scene& /*scene*/, float frameTime) {
    SyncMoved();
    impl_->world.Step(frameTime, kVelocityIterations, kPositionIterations);
    Dispatch();
}

void PhysicsWorld::SyncMoved() {
    for (Collider* c : live_)
        if (c->NeedsSync())
            c->Sync();
}

void PhysicsWorld::Dispatch() {
    // Callbacks may enable, disable or destroy colliders (Untrack clears their entries) but
    // cannot add begins: those only come from Box2D's step.
    for (std::size_t i = 0; i < begins_.size(); ++i) {
        Deliver(i, true);
        Deliver(i, false);
    }
    begins_.clear();
}

void PhysicsWorld::Deliver(std::size_t contact, bool toA) {
    // Everything is looked up again after each call: the callback may have changed it.
    for (std::size_t k = 0;; ++k) {
        const Begin& b = begins_[contact];
        if (!b.a || !b.b || !b.a->IsRunning() || !b.b->IsRunning())
            return;
        Collider& self = toA ? *b.a : *b.b;
        Collider& other = toA ? *b.b : *b.a;
        const auto& components = self.sceneObject().components();
        if (k >= components.size())
            return;
        if (Component& c = *components[k]; !c.destroyed())
            c.OnContactBegin(other);
    }
}

} // namespace engine
