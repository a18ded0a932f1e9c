#pragma once

#include <stdexcept>

namespace game {

// Bad content: the message names the file, the JSON path and what was expected there, e.g.
// `maps.json: /maps/2/listPieces/1: no piece template named "zigzag"`. The app prints it and
// exits before the first frame.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace game
