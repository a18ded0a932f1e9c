#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Tweens;

// How a tween of several cycles plays them: each from the start again, forwards and backwards
// in turn, or each continuing from where the previous one ended by the same change.
enum class LoopType { Restart, Yoyo, Incremental };

// A weak handle to one running tween. Once the tween has completed or been killed the handle
// goes inert: IsActive() is false and every call does nothing. Copies refer to the same tween;
// assigning a new tween to a handle leaves the old tween running. A handle that outlives its
// scene reads as inactive too.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Stops the tween where it is, without running its completion.
    void Kill() const;

    Tween SetEase(Ease ease) const;
    // count cycles (1 by default, -1 endless; 0 reads as 1, other negatives as endless).
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Runs once, after the last cycle, unless the tween is killed first.
    Tween OnComplete(std::function<void()> onComplete) const;

private:
    friend class Tweens;
    Tween(Tweens& owner, std::weak_ptr<char> alive, std::uint32_t slot, std::uint32_t generation)
        : owner_(&owner), alive_(std::move(alive)), slot_(slot), generation_(generation) {}

    Tweens* owner_ = nullptr;
    std::weak_ptr<char> alive_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
