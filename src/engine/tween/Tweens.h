#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The scene's tweens: timed changes of a transform property or of any float, stepped once a
// frame on scaled time in the order they were made (so the later of two tweens on one property
// wins). Each factory starts its tween at once and takes the start value from the target as it
// is now. Tweens made while the tweens are being stepped (in a completion, say) first move on
// the next frame. Tweens keep running while their target is inactive and die silently with it.
class Tweens : public SceneSystem {
public:
    explicit Tweens(Scene& scene);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens() override;

    Phase phase() const override { return Phase::Tweens; }
    void Step(Scene& scene, float frameTime) override;

    // World position, all axes or one.
    Tween Move(SceneObject& target, Vec3 to, float duration);
    Tween MoveX(SceneObject& target, float to, float duration);
    Tween MoveY(SceneObject& target, float to, float duration);
    Tween MoveZ(SceneObject& target, float to, float duration);
    // World or local z rotation in degrees, turning the shortest way (half a turn goes +180).
    Tween Rotate(SceneObject& target, float to, float duration);
    Tween LocalRotate(SceneObject& target, float to, float duration);
    // One axis of the local scale.
    Tween ScaleX(SceneObject& target, float to, float duration);
    Tween ScaleY(SceneObject& target, float to, float duration);
    Tween ScaleZ(SceneObject& target, float to, float duration);
    // Any float, through a setter. With an owner, the tween dies with the owner.
    Tween Float(SceneObject* owner, float from, float to, float duration,
                std::function<void(float)> setter);
    Tween Float(SceneObject* owner, const std::function<float()>& getter, float to, float duration,
                std::function<void(float)> setter);

    // Kills every tween on that target or owner, without completions; returns how many.
    int KillAll(SceneObject& target);
    std::size_t liveCount() const { return liveCount_; }

private:
    friend class Tween;

    enum class Property : std::uint8_t {
        Position,
        PositionX,
        PositionY,
        PositionZ,
        Rotation,
        LocalRotation,
        ScaleX,
        ScaleY,
        ScaleZ,
        Value
    };

    // One tween. One-axis properties and floats use only x of the vectors.
    struct Entry {
        Property property = Property::Value;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool targeted = false;
        bool dead = false;
        std::uint32_t slot = 0;
        int loops = 1;
        int cycle = 0;
        // Seconds into the current cycle, in double so that whole frames add up exactly.
        double elapsed = 0;
        float duration = 0;
        Vec3 from;
        Vec3 to;
        Vec3 change;
        ObjectRef target;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    // Where a handle finds its tween; the generation grows each time the tween dies, which
    // turns every handle to it inert.
    struct Slot {
        std::uint32_t generation = 0;
        std::uint32_t index = 0;
        bool pending = false;
    };

    Tween StartProperty(SceneObject& target, Property property, Vec3 to, float duration);
    Tween Start(Entry entry);
    static Entry* Resolve(const Tween& handle);
    Entry* Find(std::uint32_t slot, std::uint32_t generation);
    void Kill(Entry& entry);
    void Advance(std::size_t index, double frameTime);
    void NextCycle(Entry& entry) const;
    void Complete(std::size_t index);
    void Apply(Entry& entry, Vec3 value) const;
    void Compact();

    static Vec3 Read(const SceneObject& target, Property property);
    static Vec3 Value(const Entry& entry, float eased);
    static bool Alive(const Entry& entry);
    static float Eased(const Entry& entry);
    static bool Backwards(const Entry& entry);
    static bool IsRotation(Property property);

    // Live tweens in the order they were made; stepping never adds to it, so a running
    // callback is never moved. Tweens made while stepping wait in pending_.
    std::vector<Entry> live_;
    std::vector<Entry> pending_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::shared_ptr<char> alive_;
    std::size_t liveCount_ = 0;
    bool stepping_ = false;
};

} // namespace engine
