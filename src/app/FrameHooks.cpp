/*
 * Keeps the callbacks in a vector with increasing ids, so removing one leaves the order and ids of
 * the others alone.
 */
#include "app/FrameHooks.h"

namespace app {

void FrameHooks::Step(engine::Scene&, float) {
    // Walks the vector itself, so a hook must not call Add or Remove from here.
    for (const auto& [id, hook] : hooks_)
        hook();
}

int FrameHooks::Add(Hook hook) {
    hooks_.emplace_back(nextId_, std::move(hook));
    return nextId_++;
}

void FrameHooks::Remove(int id) {
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

} // namespace app
