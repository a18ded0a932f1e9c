#pragma once

#include "game/content/ComponentEntry.h"

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Operations;
}

namespace game {

// The components that content may name, in the order each object's components are read, added
// to the object and wired: the order they are added is the order they run in, so it is kept as
// it is. The loader and the builder only walk this table.
class ComponentTable {
public:
    // Puts an entry after the others. Throws std::logic_error when its key is already taken in
    // one of its spaces, or when it cannot be read.
    void Add(ComponentEntry entry);
    // Operations of a part of the game that is no object component (the hub).
    void AddOperations(void (*operations)(engine::Operations&));

    const std::deque<ComponentEntry>& entries() const { return entries_; }
    // The keys an object's "components" may hold in that space, in table order.
    std::vector<std::string_view> Keys(Space space) const;
    // Every entry's operations, and the other parts' ones.
    void RegisterOperations(engine::Operations& operations) const;

private:
    // A deque: the objects read with the table point at its entries.
    std::deque<ComponentEntry> entries_;
    std::vector<void (*)(engine::Operations&)> operations_;
};

// The game's own table: the engine's components that content uses, and the game's.
std::shared_ptr<const ComponentTable> GameComponents();

} // namespace game
