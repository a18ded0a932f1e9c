#pragma once

#include "app/HeadlessGame.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace game {
struct Content;
}

namespace fuzz {

// The content shipped with the game, read once: the scripts and recordings are played on it.
const game::Content& ShippedContent();

// Whether a script or recording may name this operation: the game's, registered first.
bool Registered(const std::string& name);

// The game as the runner makes it, with its trace written to memory (every line goes through
// the JSON writer, as with --trace) and its progress in memory, so that an input plays the same
// whatever ran before it. `start.store` is replaced by an empty one when null.
class FuzzGame {
public:
    FuzzGame(const game::Content& content, std::uint64_t seed, app::HeadlessGame::Start start = {});
    app::HeadlessGame& game() { return *game_; }

private:
    std::ostringstream trace_;
    std::unique_ptr<app::HeadlessGame> game_;
};

} // namespace fuzz
