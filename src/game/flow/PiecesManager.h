#pragma once

#include "engine/core/Component.h"

namespace game {

// On every piece template: how tall the piece is, so the next one stacks above it.
class PiecesManager : public engine::Component {
public:
    float lenghPieces = 10;
};

} // namespace game
