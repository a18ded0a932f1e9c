#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"
#include "game/flow/TypeGift.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// On every map template. A procedurally built map stacks random pieces and a finish line when
// its copy first runs; a hand-made map (no pieces) holds its content itself.
class MapManager : public engine::Component {
public:
    std::string mapMessage;
    bool showScore = true;
    engine::SpriteId iconGift;
    std::string nameGift;
    std::string infoGift;
    TypeGift typeGift = TypeGift::nothing;
    std::vector<engine::SceneObject*> listPieces; // piece templates
    engine::SceneObject* lineEnd = nullptr;       // finish line template
    bool setOldMap = false;

    // Where the first piece of a built map stands; each next one a unit above the one below.
    static constexpr float kFirstPiece = 4;

    void Start() override;

    // Gift kind of a procedurally built level: clothes every 10 levels, else a slot machine
    // every 5, else nothing.
    static TypeGift GiftForLevel(int level);

private:
    void TraceBuilt(const std::vector<int>& pieces);
};

} // namespace game
