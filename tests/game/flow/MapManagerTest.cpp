/*
 * Checks how the hub builds a level's map from stacked pieces, either drawn from a seed or rebuilt
 * from the saved list of piece indices. A test prepares the store, the map templates and sometimes
 * the seed, and one frame then makes the hub start and build. The results are read back as piece
 * indices, heights, the line on top, saved text and trace events. The gift kind, which is settled
 * in the same build from the level number, is checked here as well.
 */
#include "../fixtures/HubScene.h"

#include "game/flow/MapManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/TypeGift.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using game::SaveKeys::LevelNow;
using game::SaveKeys::OldMap;
using game::testing::HubScene;
using game::testing::MapSetup;
using game::testing::MemoryStore;
using ::testing::ElementsAreArray;

// Builds the expected save text independently of the game's own writer, so an error there cannot
// hide itself. An empty list gives an empty text.
std::string Joined(const std::vector<int>& pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        text += (i ? ";" : "") + std::to_string(pieces[i]);
    return text;
}

// Expected positions for pieces of equal height: the first at 4, then steps of 11, which is a
// height of ten plus the gap of one. Three pieces stand at 4, 15 and 26, and the line would then
// be at 37.
std::vector<float> StackedHeights(std::size_t count) {
    std::vector<float> heights;
    for (std::size_t i = 0; i < count; ++i)
        heights.push_back(4 + 11 * static_cast<float>(i));
    return heights;
}

TEST(MapBuild, DrawsThreeToFivePiecesStackedFromFourWithTheLineOnTop) {
    // Collected over all seeds, because one map cannot show that each count from 3 to 5 and each
    // of the three templates can come up.
    std::set<std::size_t> counts;
    std::set<int> indices;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HubScene h(MemoryStore(), game::testing::DefaultMaps(), seed);
        h.RunFrame();
        const std::vector<int> pieces = h.Pieces();
        ASSERT_GE(pieces.size(), 3u);
        ASSERT_LE(pieces.size(), 5u);
        counts.insert(pieces.size());
        indices.insert(pieces.begin(), pieces.end());
        EXPECT_THAT(h.PieceHeights(), ElementsAreArray(StackedHeights(pieces.size())));
        EXPECT_EQ(h.LineHeight(), 4 + 11 * static_cast<float>(pieces.size()));
        EXPECT_EQ(h.Saved(OldMap), Joined(pieces));
        // The new map must already be flushed, not just set, so that it outlives the session.
        EXPECT_FALSE(h.prefs().store().HasUnflushedChanges());
        EXPECT_EQ(h.hub->listIndexOldMap, pieces);
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{3, 4, 5}));
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2}));
}

TEST(MapBuild, EachPieceStartsItsOwnHeightPlusOneAboveTheLast) {
    MapSetup uneven;
    uneven.pieceHeights = {2, 10, 30};
    // Starting at 4, a piece of height 30 puts the next at 35, height 2 leads to 38, height 10 to
    // 49, and the last 30 puts the line at 80. The step depends on the piece below, not on the one
    // being placed.
    HubScene h(MemoryStore({{OldMap, std::string("2;0;1;2")}}), {uneven});
    h.RunFrame();
    EXPECT_THAT(h.Pieces(), ElementsAreArray({2, 0, 1, 2}));
    EXPECT_THAT(h.PieceHeights(), ElementsAreArray({4.0f, 35.0f, 38.0f, 49.0f}));
    EXPECT_EQ(h.LineHeight(), 80.0f);
}

struct RebuildCase {
    std::string saved;
    std::vector<int> built;
    std::string written;
    // Lets the test framework print a failing row as its saved text.
    friend std::ostream& operator<<(std::ostream& os, const RebuildCase& c) {
        return os << '"' << c.saved << '"';
    }
};

class MapRebuild : public ::testing::TestWithParam<RebuildCase> {};

// The default maps have three templates, so an index above 2 becomes 2: "9;0;5" builds 2, 0, 2.
// The corrected list is written back, and "007;1" is therefore saved as "2;1". A saved list may be
// shorter than a drawn one, as the single piece shows.
TEST_P(MapRebuild, BuildsTheSavedPiecesClampedAndWritesThemBack) {
    const RebuildCase& c = GetParam();
    HubScene h(MemoryStore({{OldMap, c.saved}}));
    h.RunFrame();
    EXPECT_EQ(h.Pieces(), c.built);
    EXPECT_THAT(h.PieceHeights(), ElementsAreArray(StackedHeights(c.built.size())));
    EXPECT_EQ(h.Saved(OldMap), c.written);
    ASSERT_EQ(h.Events("level").size(), 1u);
    EXPECT_TRUE(h.Events("level")[0]["rebuilt"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Table, MapRebuild,
                         ::testing::Values(RebuildCase{"2;0;1", {2, 0, 1}, "2;0;1"},
                                           RebuildCase{"1", {1}, "1"},
                                           RebuildCase{"9;0;5", {2, 0, 2}, "2;0;2"},
                                           RebuildCase{"007;1", {2, 1}, "2;1"},
                                           RebuildCase{"0;0;0;0;0", {0, 0, 0, 0, 0}, "0;0;0;0;0"}));

TEST(MapBuild, ARestartRebuildsTheSamePiecesAtTheSameHeights) {
    HubScene h;
    h.RunFrame();
    const std::vector<int> pieces = h.Pieces();
    const std::vector<float> heights = h.PieceHeights();
    const std::string saved = h.Saved(OldMap);

    h.hub->ResetGame(true);
    h.RunFrame();
    // One child means that the restart removed the old map instead of building a second one beside
    // it.
    EXPECT_EQ(h.containMap->childCount(), 1);
    EXPECT_EQ(h.Pieces(), pieces);
    EXPECT_EQ(h.PieceHeights(), heights);
    EXPECT_EQ(h.Saved(OldMap), saved);
    EXPECT_EQ(h.CountOps("ResetGame"), 2);
}

// With one template the only valid index is 0, whatever the seed, while the map still gets at
// least three pieces.
TEST(MapBuild, OneTemplateGivesOnlyZeros) {
    MapSetup single;
    single.pieceHeights = {10};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        HubScene h(MemoryStore(), {single}, seed);
        h.RunFrame();
        const std::vector<int> pieces = h.Pieces();
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_EQ(pieces, std::vector<int>(pieces.size(), 0));
        EXPECT_EQ(h.Saved(OldMap), Joined(pieces));
    }
}

struct GiftCase {
    int level;
    game::TypeGift gift;
};

class GiftByLevel : public ::testing::TestWithParam<GiftCase> {};

TEST_P(GiftByLevel, ComesFromTheLevelNumber) {
    HubScene h(MemoryStore({{LevelNow, GetParam().level}}));
    h.RunFrame();
    EXPECT_EQ(h.hub->newTypeGift, GetParam().gift);
}

// Multiples of ten give clothes, the other multiples of five give the slot machine, and the
// remaining levels nothing. Level 0 counts as a multiple of ten.
INSTANTIATE_TEST_SUITE_P(Table, GiftByLevel,
                         ::testing::Values(GiftCase{0, game::TypeGift::clothes},
                                           GiftCase{5, game::TypeGift::slotMachine},
                                           GiftCase{7, game::TypeGift::nothing},
                                           GiftCase{10, game::TypeGift::clothes},
                                           GiftCase{15, game::TypeGift::slotMachine},
                                           GiftCase{21, game::TypeGift::nothing},
                                           GiftCase{30, game::TypeGift::clothes}));

TEST(MapBuild, AHandMadeMapLeavesTheGiftKindAndSavedMapAsTheyWere) {
    MapSetup handMade;
    // Without piece heights the map has no pieces to stack, so there is no line and nothing to
    // save.
    handMade.pieceHeights = {};
    HubScene h(MemoryStore({{OldMap, std::string("1;2")}}), {handMade});
    // Set to something other than the clothes of level 0, so that an overwrite by the build would
    // show.
    h.hub->newTypeGift = game::TypeGift::slotMachine;
    h.RunFrame();
    ASSERT_NE(h.CurrentMap(), nullptr);
    EXPECT_NE(h.CurrentMap()->FindChild("Content"), nullptr);
    EXPECT_TRUE(h.Pieces().empty());
    EXPECT_FALSE(h.LineHeight().has_value());
    EXPECT_EQ(h.hub->newTypeGift, game::TypeGift::slotMachine);
    EXPECT_EQ(h.Saved(OldMap), "1;2");
}

} // namespace
