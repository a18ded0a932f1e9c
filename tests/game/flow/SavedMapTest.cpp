/*
 * Checks the text form of a saved map: piece indices joined by semicolons, written by Write and
 * read by Parse. Parse gives either the whole list or no value, never a partial one for the
 * malformed texts here. Tables cover the round trip and the rejected forms, with separate tests
 * for the empty list and leading zeros.
 */
#include "game/flow/SavedMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

using game::SavedMap;

struct RoundTrip {
    std::vector<int> pieces;
    std::string text;
    friend std::ostream& operator<<(std::ostream& os, const RoundTrip& c) {
        return os << '"' << c.text << '"';
    }
};

class SavedMapRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(SavedMapRoundTrip, WritesTheIndicesJoinedAndReadsThemBack) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(SavedMap::Write(c.pieces), c.text);
    EXPECT_EQ(SavedMap::Parse(c.text), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedMapRoundTrip,
                         testing::Values(RoundTrip{{2, 0, 4}, "2;0;4"}, RoundTrip{{3}, "3"},
                                         RoundTrip{{0, 0, 0, 0, 0}, "0;0;0;0;0"},
                                         RoundTrip{{10, 11, 12}, "10;11;12"},
                                         RoundTrip{{INT_MAX, 0}, "2147483647;0"}));

// The round trip does not hold for an empty list: its text reads back as no value, not as an empty
// vector.
TEST(SavedMap, NoPiecesWriteTheEmptyTextThatMeansNoMap) {
    EXPECT_EQ(SavedMap::Write({}), "");
    EXPECT_EQ(SavedMap::Parse(""), std::nullopt);
}

TEST(SavedMap, LeadingZerosReadAsTheirNumber) {
    EXPECT_EQ(SavedMap::Parse("007;1"), (std::vector<int>{7, 1}));
}

class SavedMapBadText : public testing::TestWithParam<std::string> {};

TEST_P(SavedMapBadText, IsNotAMap) {
    EXPECT_EQ(SavedMap::Parse(GetParam()), std::nullopt);
}

// Only digits and single separators between numbers pass. 2147483648 is one above the largest int.
// The explicit length of 4 keeps the zero byte inside the string; without it the text would end at
// "1", which is a valid map.
INSTANTIATE_TEST_SUITE_P(Table, SavedMapBadText,
                         testing::Values(";", "1;;2", "1;", ";1", "a", "1;x", "1 ;2", " 1", "+1",
                                         "1.5", "0x1", "2147483648", "99999999999", "-1", "1;-2",
                                         "x;;-1;", std::string("1\0;2", 4),
                                         // more pieces than a map draws
                                         "1;1;1;1;1;1", "0;1;2;3;4;5;6"));

} // namespace
