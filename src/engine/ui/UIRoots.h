#pragma once

#include "engine/core/Scene.h"

#include <cstdint>
#include <vector>

namespace engine {

class UIRoot;

// The enabled UI roots of a scene. UIRoots add and remove themselves, so pointer queries and
// the UI draw list never walk the world's objects, only the UI trees.
class UIRoots : public SceneSystem {
public:
    explicit UIRoots(Scene&) {}
    Phase phase() const override { return Phase::Late; }
    void Step(Scene&, float) override {}

    void Add(UIRoot& uiRoot);
    void Remove(const UIRoot& uiRoot);
    // Back to front: by sortingOrder, then in the order they were enabled.
    const std::vector<UIRoot*>& ordered();

private:
    struct Entry {
        UIRoot* uiRoot;
        std::uint64_t sequence;
    };
    std::vector<Entry> entries_;
    std::vector<UIRoot*> ordered_;
    std::uint64_t nextSequence_ = 0;
};

} // namespace engine
