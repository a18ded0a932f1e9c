#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class SceneObject;

// Position, z rotation (degrees) and scale of one object relative to its parent. World values
// are cached and recomputed only after this transform or an ancestor changed.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float zDegrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldZDegrees);
    // World scale as the product of the scales up the tree (rotation skew ignored).
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const;
    int childCount() const;
    Transform& GetChild(int index) const;
    // Re-parents the object; with keepWorldPosition the world position, rotation and scale
    // are kept, otherwise the local values are.
    void SetParent(Transform* parent, bool keepWorldPosition = true);

    // Grows every time this transform's world placement may have changed.
    std::uint64_t changeStamp() const { return changeStamp_; }

    void CopyLocalFrom(const Transform& other);
    void MarkDirty();

private:
    struct World {
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };
    const World& world() const;

    SceneObject* owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable World world_{};
    mutable bool dirty_ = true;
    std::uint64_t changeStamp_ = 1;
};

} // namespace engine
