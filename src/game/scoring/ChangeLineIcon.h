#pragma once

#include "engine/core/Component.h"

namespace game {

class ScoreBoardManager;

// A relay on an animated object of the score board: its clip's event reveals the gift on the
// board, at the moment that object's animation chooses.
class ChangeLineIcon : public engine::Component {
public:
    ScoreBoardManager* myScoreManager = nullptr;

    static void RegisterOperations(engine::Operations& ops);

    void ChangeIconLevel();
};

} // namespace game
