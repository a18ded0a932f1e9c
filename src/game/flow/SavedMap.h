#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The saved text of a procedurally built map (SaveKeys::OldMap): its piece indices from the
// bottom up, in decimal, joined by ";" ("2;0;4"; a single piece is a bare "2"). What writes the
// text and what reads it back must agree, so both go through here.
class SavedMap {
public:
    // A procedurally built map stacks 3 to 5 pieces; a longer list is not one this game saved.
    static constexpr std::size_t kMostPieces = 5;

    static std::string Write(const std::vector<int>& pieces);
    // The indices of a text that Write made. Anything else, an empty text or part, junk, a
    // number out of range, a negative index or more than kMostPieces pieces, is not a map this
    // game saved. Reading stops at the first piece too many, so a huge text costs nothing.
    static std::optional<std::vector<int>> Parse(std::string_view text);
};

} // namespace game
