#pragma once

#include "engine/core/Scene.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;

// The enabled canvases of a scene. Canvases add and remove themselves, so pointer queries and
// the UI draw list never walk the world's objects, only the UI trees.
class Canvases : public SceneSystem {
public:
    explicit Canvases(Scene&) {}
    Phase phase() const override { return Phase::Late; }
    void Step(Scene&, float) override {}

    void Add(Canvas& canvas);
    void Remove(const Canvas& canvas);
    // Back to front: by sortingOrder, then in the order they were enabled.
    const std::vector<Canvas*>& ordered();

private:
    struct Entry {
        Canvas* canvas;
        std::uint64_t sequence;
    };
    std::vector<Entry> entries_;
    std::vector<Canvas*> ordered_;
    std::uint64_t nextSequence_ = 0;
};

} // namespace engine
