#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

void FitCircle(b2CircleShape& circle, b2Vec2 center, float radius) {
    circle.m_p = center;
    circle.m_radius = radius;
}

void FitBox(b2PolygonShape& box, b2Vec2 center, b2Vec2 half) {
    box.SetAsBox(half.x, half.y, center, 0.0f);
    box.m_radius = 0.0f; // no skin: boxes touch exactly where they are drawn
}

} // namespace

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), offset(other.offset), dynamic_(other.dynamic_) {
}

Collider::~Collider() {
    DestroyBody();
}

void Collider::SetDynamic(bool dynamic) {
    dynamic_ = dynamic;
    if (!body_)
        return;
    body_->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
    // SetType only queues the body's new pairs for the end of the next step; placing it again
    // makes that step find them first, like any other move.
    body_->SetTransform(body_->GetPosition(), body_->GetAngle());
}

Bounds2D Collider::bounds() const {
    const Transform& t = transform();
    const Geometry g = GeometryAt(t.lossyScale());
    const Vec3 p = t.position();
    const float angle = t.rotation() * kDegToRad;
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 center{p.x + g.center.x * c - g.center.y * s, p.y + g.center.x * s + g.center.y * c};
    if (shapeKind() == ShapeKind::Circle)
        return {center, g.half};
    const float ac = std::abs(c), as = std::abs(s);
    return {center, {ac * g.half.x + as * g.half.y, as * g.half.x + ac * g.half.y}};
}

void Collider::OnCreate() {
    // Templates never run hooks; the check keeps that true even if a caller forgets.
    if (sceneObject().live())
        CreateBody();
}

void Collider::OnActivated() {
    if (!sceneObject().live())
        return;
    CreateBody();
    Sync();
    body_->SetEnabled(true);
    world_->Track(*this);
}

void Collider::OnDeactivated() {
    if (!body_)
        return;
    world_->Untrack(*this);
    body_->SetEnabled(false);
}

void Collider::OnDestroy() {
    DestroyBody();
}

Collider::Geometry Collider::GeometryAt(Vec3 worldScale) const {
    const Vec2 size = localSize();
    const float sx = std::abs(worldScale.x), sy = std::abs(worldScale.y);
    Geometry g{{offset.x * worldScale.x, offset.y * worldScale.y}, {}};
    if (shapeKind() == ShapeKind::Circle) {
        const float r = size.x * std::max(sx, sy);
        g.half = {r, r};
    } else {
        g.half = {0.5f * size.x * sx, 0.5f * size.y * sy};
    }
    return g;
}

bool Collider::NeedsSync() const {
    return transform().changeStamp() != syncedStamp_ || offset != syncedOffset_ ||
           localSize() != syncedSize_;
}

void Collider::Sync() {
    const Transform& t = transform();
    const Geometry g = GeometryAt(t.lossyScale());
    if (!(g == fitted_))
        FitShape(g);
    const Vec3 p = t.position();
    // Also refreshes the fixture's broad-phase box after a refit.
    body_->SetTransform({p.x, p.y}, t.rotation() * kDegToRad);
    syncedStamp_ = t.changeStamp();
    syncedOffset_ = offset;
    syncedSize_ = localSize();
}

void Collider::CreateBody() {
    if (body_)
        return;
    world_ = &scene().System<PhysicsWorld>();
    const Transform& t = transform();
    const Vec3 p = t.position();
    b2BodyDef def;
    def.type = dynamic_ ? b2_dynamicBody : b2_staticBody;
    def.position = {p.x, p.y};
    def.angle = t.rotation() * kDegToRad;
    def.enabled = false; // OnActivated turns it on
    def.allowSleep = false;
    def.gravityScale = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->box2d().CreateBody(&def);

    fitted_ = GeometryAt(t.lossyScale());
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (shapeKind() == ShapeKind::Circle) {
        FitCircle(circle, ToB2(fitted_.center), fitted_.half.x);
        fixture.shape = &circle;
    } else {
        FitBox(box, ToB2(fitted_.center), ToB2(fitted_.half));
        fixture.shape = &box;
    }
    fixture.isSensor = true;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body_->CreateFixture(&fixture);
    syncedStamp_ = t.changeStamp();
    syncedOffset_ = offset;
    syncedSize_ = localSize();
}

// Resizes the shape in place rather than making a new fixture, which would end and begin again
// the contacts it already has (a pulsing pickup would be collected on every pulse).
void Collider::FitShape(const Geometry& geometry) {
    b2Shape* shape = fixture_->GetShape();
    if (shapeKind() == ShapeKind::Circle)
        FitCircle(*static_cast<b2CircleShape*>(shape), ToB2(geometry.center), geometry.half.x);
    else
        FitBox(*static_cast<b2PolygonShape*>(shape), ToB2(geometry.center), ToB2(geometry.half));
    fitted_ = geometry;
}

void Collider::DestroyBody() {
    if (!body_)
        return;
    world_->Untrack(*this);
    world_->box2d().DestroyBody(body_);
    body_ = nullptr;
    fixture_ = nullptr;
}

} // namespace engine
