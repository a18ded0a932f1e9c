#pragma once

#include "engine/core/Scene.h"

#include <cstddef>
#include <vector>

namespace engine {

class ClipPlayer;

// The scene system of the Clip players phase: advances every enabled clip player on an active
// object by the frame's scaled delta, in the order they were enabled. Clip players enabled during
// the step first move on the next frame; ones disabled during it are skipped.
class ClipPlayers : public SceneSystem {
public:
    explicit ClipPlayers(Scene& scene);
    ClipPlayers(const ClipPlayers&) = delete;
    ClipPlayers& operator=(const ClipPlayers&) = delete;

    Phase phase() const override { return Phase::ClipPlayers; }
    void Step(Scene& scene, float frameTime) override;

    std::size_t activeCount() const { return activeCount_; }

private:
    friend class ClipPlayer;

    void Track(ClipPlayer& clipPlayer);
    void Untrack(ClipPlayer& clipPlayer);
    void Compact();

    // Slots of disabled clip players hold null until the next step closes them up.
    std::vector<ClipPlayer*> live_;
    std::size_t activeCount_ = 0;
    bool compactNeeded_ = false;
};

} // namespace engine
