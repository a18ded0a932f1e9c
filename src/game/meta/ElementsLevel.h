#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// One upgrade level of a building element: its marker in the upgrade panel, the look the
// element takes once it is bought, and its price in money units (the unit of the balance).
struct ElementsLevel {
    // Its own image shows the level not yet bought; its child 0 is the bought mark.
    engine::SceneObject* icon = nullptr;
    // Plays "Idle", "Show" and "Hide".
    engine::SceneObject* display = nullptr;
    float cost = 0;

    ElementsLevel() = default;
    ElementsLevel(engine::SceneObject* iconInput, engine::SceneObject* displayInput,
                  float costInput)
        : icon(iconInput), display(displayInput), cost(costInput) {}
};

} // namespace game
