/*
 * Turns piece indices into text and back, giving up at the first part that is not a plain index.
 * Write checks nothing: an empty list becomes an empty text, which Parse refuses.
 */
#include "game/flow/SavedMap.h"

#include <algorithm>
#include <charconv>

namespace game {

std::string SavedMap::Write(const std::vector<int>& pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i != 0)
            text += ';';
        text += std::to_string(pieces[i]);
    }
    return text;
}

std::optional<std::vector<int>> SavedMap::Parse(std::string_view text) {
    std::vector<int> pieces;
    std::size_t begin = 0;
    for (;;) {
        // Without another ";" find gives npos, which min turns into the text's end. "2;" therefore
        // leaves an empty last part and is refused.
        const std::size_t end = std::min(text.find(';', begin), text.size());
        const std::string_view part = text.substr(begin, end - begin);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it can't use, so "4x" yields 4 and only the ptr
        // test refuses it.
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value < 0)
            return std::nullopt;
        if (pieces.size() == kMostPieces)
            return std::nullopt;
        pieces.push_back(value);
        if (end == text.size())
            return pieces;
        begin = end + 1;
    }
}

} // namespace game
