#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"

#include <vector>

namespace game {

// One clothing part (of the hero, or of the score board's hero figure): shows the sprite of the
// saved outfit on the object's sprite renderer, its user-interface image, or both.
class ClotheManager : public engine::Component {
public:
    std::vector<engine::SpriteId> listClothes; // one sprite per outfit index, 0 to 5

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void Start() override;

    // Reads "IndexClothes" from the saved progress. An index without an entry here leaves the
    // part as it is, rather than blank.
    void UpdateClothes();
};

} // namespace game
