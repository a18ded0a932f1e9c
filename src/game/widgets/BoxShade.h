#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// A shade over the whole window behind boxes that have none of their own (the win and level
// score screens): `shade` is shown while any of `listBoxes` is, and comes in with its "Show"
// state when it has one. It is an object of its own, not part of a box, so a box's clips
// (the score box's "Up" slides it) move the box and never the shade. It sits on an object that
// stays active, since it switches the shade itself.
class BoxShade : public engine::Component {
public:
    engine::SceneObject* shade = nullptr;
    std::vector<engine::SceneObject*> listBoxes;

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace game
