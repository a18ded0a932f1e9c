/*
 * Converts between local and world placement, computing world values only when they are read.
 * Setters store a local value and mark the subtree dirty; world() then refreshes the parent chain
 * before combining it with the local values. The world setters work backwards through the parent
 * to a local value and use the same setters. The hierarchy itself belongs to the SceneObject,
 * which the parent and child methods ask.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace engine {

namespace {

Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0.0f)
        return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale flattens its axis, so the original coordinate is lost; 0 stands in for the infinity
// or NaN a division would give.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

// The early return relies on world() cleaning ancestors first: a clean transform never sits below
// a dirty one. The stamp grows before that test, so repeated changes still count here.
void Transform::MarkDirty() {
    ++changeStamp_;
    if (dirty_)
        return; // descendants were marked when this one was
    dirty_ = true;
    for (int i = 0; i < childCount(); ++i)
        GetChild(i).MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float zDegrees) {
    localRotation_ = zDegrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    MarkDirty();
}

const Transform::World& Transform::world() const {
    if (!dirty_)
        return world_;
    if (const Transform* p = parent()) {
        const World& pw = p->world();
        const Vec3 scaled{localPosition_.x * pw.scale.x, localPosition_.y * pw.scale.y,
                          localPosition_.z * pw.scale.z};
        // Scale comes before rotation: a local (3, 0) under a parent at (10, 0), turned 90 degrees
        // with scale 2, becomes (6, 0), then (0, 6), and lands at (10, 6).
        world_.position = pw.position + Rotate(scaled, pw.rotation);
        world_.rotation = pw.rotation + localRotation_;
        world_.scale = {pw.scale.x * localScale_.x, pw.scale.y * localScale_.y,
                        pw.scale.z * localScale_.z};
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    dirty_ = false;
    return world_;
}

Vec3 Transform::position() const {
    return world().position;
}
float Transform::rotation() const {
    return world().rotation;
}
Vec3 Transform::lossyScale() const {
    return world().scale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const World& w = world();
    return w.position +
           Rotate({local.x * w.scale.x, local.y * w.scale.y, local.z * w.scale.z}, w.rotation);
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    const World& w = world();
    // Undoes TransformPoint in reverse: translation, rotation, then scale.
    const Vec3 v = Rotate(worldPoint - w.position, -w.rotation);
    return {SafeDivide(v.x, w.scale.x), SafeDivide(v.y, w.scale.y), SafeDivide(v.z, w.scale.z)};
}

void Transform::SetPosition(Vec3 worldPosition) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

// Under a parent at 30 degrees, a world angle of 90 is stored as 60; angles are not wrapped.
void Transform::SetRotation(float worldZDegrees) {
    const Transform* p = parent();
    SetLocalRotation(p ? worldZDegrees - p->rotation() : worldZDegrees);
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return owner_->childCount();
}

Transform& Transform::GetChild(int index) const {
    return owner_->GetChild(index).transform();
}

void Transform::SetParent(Transform* newParent, bool keepWorldPosition) {
    owner_->SetParent(newParent ? &newParent->sceneObject() : nullptr, keepWorldPosition);
}

} // namespace engine
