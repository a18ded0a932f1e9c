#include "engine/anim/ClipPlayers.h"

#include "engine/anim/ClipPlayer.h"

#include <algorithm>

namespace engine {

ClipPlayers::ClipPlayers(Scene& /*scene*/) {}

void ClipPlayers::Step(Scene& /*scene*/, float frameTime) {
    if (compactNeeded_)
        Compact();
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (ClipPlayer* a = live_[i])
            a->Advance(frameTime);
}

void ClipPlayers::Track(ClipPlayer& clipPlayer) {
    clipPlayer.liveIndex_ = live_.size();
    clipPlayer.system_ = this;
    live_.push_back(&clipPlayer);
    ++activeCount_;
}

// Leaves a hole, filled at the next step: the step walks the list by index, and closing up
// keeps the order of the others.
void ClipPlayers::Untrack(ClipPlayer& clipPlayer) {
    live_[clipPlayer.liveIndex_] = nullptr;
    clipPlayer.liveIndex_ = ClipPlayer::kNotLive;
    --activeCount_;
    compactNeeded_ = true;
}

void ClipPlayers::Compact() {
    std::erase(live_, nullptr);
    for (std::size_t i = 0; i < live_.size(); ++i)
        live_[i]->liveIndex_ = i;
    compactNeeded_ = false;
}

} // namespace engine
