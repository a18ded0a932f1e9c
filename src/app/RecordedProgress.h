#pragma once

#include "app/Recording.h"

#include <memory>
#include <vector>

namespace engine {
class Store;
}

namespace app {

// The saved progress a recording starts from: the value of every key of game::SaveKeys, read
// with the type the game reads it with (a value of another type is one the game never sees).
std::vector<ProgressEntry> ReadProgress(const engine::Store& store);
// A store that holds only memory, with those values: a replay never touches a save folder.
std::unique_ptr<engine::Store> ProgressStore(const std::vector<ProgressEntry>& progress);

} // namespace app
