#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <limits>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;

// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 center;
    Vec2 extents; // half the size
    Vec2 min() const { return {center.x - extents.x, center.y - extents.y}; }
    Vec2 max() const { return {center.x + extents.x, center.y + extents.y}; }
};

// Base of the 2D colliders. Every collider is a Box2D sensor: contacts begin (OnContactBegin
// on both objects, after the fixed step) but never push anything apart. isTrigger is kept for
// the game's data only; a collider with isTrigger false still only reports trigger contacts.
//
// A collider is static unless made dynamic. Box2D only makes contacts where at least one body
// is dynamic, so two static colliders never touch; a collider that moves and must find static
// ones is dynamic (zero gravity, never sleeps, placed by its transform every fixed step).
// Colliders of the same object never touch each other.
//
// The body exists while the object is live and created; disabling the component or deactivating
// the object ends its contacts, and enabling it inside another collider begins a new one at
// the next fixed step. Changes to offset or size take effect at the next fixed step.
class Collider : public Component {
public:
    bool isTrigger = true;
    Vec2 offset{}; // in local units, scaled and rotated with the transform

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool dynamic() const { return dynamic_; }
    void SetDynamic(bool dynamic);
    // Where the collider is now in the world, read from the transform.
    Bounds2D bounds() const;
    bool hasBody() const { return body_ != nullptr; }

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroy() override;

protected:
    enum class ShapeKind { Box, Circle };
    virtual ShapeKind shapeKind() const = 0;
    // In local units: a box's full size, or a circle's radius in both.
    virtual Vec2 localSize() const = 0;

private:
    friend class PhysicsWorld;
    // The shape as given to Box2D: center in the body's frame, half sizes in world units.
    struct Geometry {
        Vec2 center;
        Vec2 half; // a circle's radius in both
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    static constexpr std::size_t kNotLive = std::numeric_limits<std::size_t>::max();

    Geometry GeometryAt(Vec3 worldScale) const;
    bool NeedsSync() const;
    void Sync();
    void CreateBody();
    void FitShape(const Geometry& geometry);
    void DestroyBody();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    std::size_t liveIndex_ = kNotLive;
    std::uint64_t syncedStamp_ = 0;
    Vec2 syncedOffset_{};
    Vec2 syncedSize_{};
    Geometry fitted_{};
    bool dynamic_ = false;
};

} // namespace engine
