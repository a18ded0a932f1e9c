#pragma once

#include "engine/core/Scene.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;

// The scene system of the Animators phase: advances every enabled animator on an active object
// by the frame's scaled delta, in the order they were enabled. Animators enabled during the step
// first move on the next frame; ones disabled during it are skipped.
class Animators : public SceneSystem {
public:
    explicit Animators(Scene& scene);
    Animators(const Animators&) = delete;
    Animators& operator=(const Animators&) = delete;

    Phase phase() const override { return Phase::Animators; }
    void Step(Scene& scene, float deltaTime) override;

    std::size_t activeCount() const { return activeCount_; }

private:
    friend class Animator;

    void Track(Animator& animator);
    void Untrack(Animator& animator);
    void Compact();

    // Slots of disabled animators hold null until the next step closes them up.
    std::vector<Animator*> live_;
    std::size_t activeCount_ = 0;
    bool compactNeeded_ = false;
};

} // namespace engine
