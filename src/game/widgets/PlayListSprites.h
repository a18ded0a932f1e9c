#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
}

namespace game {

// A flip-book on the image of its own object: one picture step every maxFrame + 1 rendered
// frames (frames, not seconds). The first step after ReStart shows picture 0 again, so picture
// 0 holds for two steps; the step after the last picture changes nothing, so in a loop the last
// picture holds for two steps too, and without a loop that step stops the book on it.
class PlayListSprites : public engine::Component {
public:
    std::vector<engine::SpriteId> listSprite; // in playing order; at least one
    std::int32_t maxFrame = 5;
    bool isLoop = true;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // Plays again from picture 0.
    void ReStart();
    bool playing() const { return mesPlay; }

private:
    void Step();
    void Show(std::int32_t index);

    engine::Image* myImage = nullptr;
    std::int32_t runIndex = 0;
    std::int32_t runFrame = 0;
    bool mesPlay = true;
};

} // namespace game
