/*
 * Each call resolves the handle to its entry through Tweens::Resolve and does nothing when that
 * gives null. The setters write straight into the entry and return a copy of the handle, so that
 * calls can be chained.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/Tweens.h"

namespace engine {

bool Tween::IsActive() const {
    return Tweens::Resolve(*this) != nullptr;
}

void Tween::Kill() const {
    if (Tweens::Entry* e = Tweens::Resolve(*this))
        owner_->Kill(*e);
}

Tween Tween::SetEase(Ease ease) const {
    if (Tweens::Entry* e = Tweens::Resolve(*this))
        e->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (Tweens::Entry* e = Tweens::Resolve(*this)) {
        e->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
        e->loopType = type;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> onComplete) const {
    if (Tweens::Entry* e = Tweens::Resolve(*this))
        e->onComplete = std::move(onComplete);
    return *this;
}

} // namespace engine
