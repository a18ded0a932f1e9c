#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class PlayerManager;

// Shows the tap hint while the hub's hero waits for the tap that starts its run, and hides it
// from that tap until the next level's hero waits again, and while a box that takes the first
// tap (a level's message) is shown over it. Each time the hint comes back its flip-book
// (PlayListSprites), if it has one, plays again from the start. It sits on an object that stays
// active, since it switches the hint object itself. Without a hub or a hero it shows nothing.
class TapHint : public engine::Component {
public:
    engine::SceneObject* hint = nullptr;
    std::vector<engine::SceneObject*> listBoxes; // while one is shown the hint hides

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // The hint's own tap handler: a tap on the hint starts the run as a tap beside it would.
    void ButTapHint();

private:
    static PlayerManager* Hero();
    bool Waiting() const;
};

} // namespace game
