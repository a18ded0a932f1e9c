#include "engine/anim/Animators.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace engine {

Animators::Animators(Scene& /*scene*/) {}

void Animators::Step(Scene& /*scene*/, float deltaTime) {
    if (compactNeeded_)
        Compact();
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Animator* a = live_[i])
            a->Advance(deltaTime);
}

void Animators::Track(Animator& animator) {
    animator.liveIndex_ = live_.size();
    animator.system_ = this;
    live_.push_back(&animator);
    ++activeCount_;
}

// Leaves a hole, filled at the next step: the step walks the list by index, and closing up
// keeps the order of the others.
void Animators::Untrack(Animator& animator) {
    live_[animator.liveIndex_] = nullptr;
    animator.liveIndex_ = Animator::kNotLive;
    --activeCount_;
    compactNeeded_ = true;
}

void Animators::Compact() {
    std::erase(live_, nullptr);
    for (std::size_t i = 0; i < live_.size(); ++i)
        live_[i]->liveIndex_ = i;
    compactNeeded_ = false;
}

} // namespace engine
