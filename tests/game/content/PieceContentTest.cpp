// The shipped pieces and maps as a player meets them: every pickup and hazard appears, moving
// coins and spinning hazards among them, and every level can be climbed from the ground to its
// finish line by a player who steers well (ClimbCheck).

#include "ContentPack.h"

#include "game/content/ClimbCheck.h"

#include "game/content/Content.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using game::ClimbCheck;
using game::ContentError;
using game::MapDef;
using game::ObjectDef;
using game::PieceDef;
using ::testing::IsEmpty;
using Rungs = std::vector<ClimbCheck::Rung>;

// Where the map builder stacks pieces: the first at this height, each next one a unit above
// the top of the one below, and the finish line a unit above the last.
constexpr float kFirstPiece = 4;
constexpr float kPieceGap = 1;

const game::Content& Shipped() {
    static const game::Content content = game::LoadContent(game::testing::ShippedContent());
    return content;
}

const PieceDef& Piece(const game::Content& content, const std::string& name) {
    return *std::find_if(content.pieces.begin(), content.pieces.end(),
                         [&](const PieceDef& p) { return p.name == name; });
}

void VisitObjects(const std::vector<ObjectDef>& objects,
                  const std::function<void(const ObjectDef&)>& visit) {
    for (const ObjectDef& o : objects) {
        visit(o);
        VisitObjects(o.children, visit);
    }
}

Rungs Joined(Rungs a, const Rungs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every way a built map can stack: from the ground into any of its pieces, from each piece
// into each (itself too: pieces are drawn with repeats), and from each into the finish line.
std::vector<std::string> MapGaps(const game::Content& content, const MapDef& map) {
    const ClimbCheck check(content);
    const auto line = std::find_if(content.lines.begin(), content.lines.end(),
                                   [&](const game::LineDef& l) { return l.name == map.lineEnd; });
    std::vector<std::string> gaps;
    const auto add = [&](const std::string& where, const Rungs& rungs) {
        for (const std::string& gap : ClimbCheck::Gaps(rungs))
            gaps.push_back(where + ": " + gap);
    };
    for (const std::string& lower : map.listPieces) {
        const PieceDef& a = Piece(content, lower);
        const float next = a.lenghPieces + kPieceGap;
        add("ground, " + lower, Joined({check.Ground()}, check.Pickups(a.objects, kFirstPiece)));
        add(lower + ", finish line",
            Joined(check.Pickups(a.objects, 0), {check.Finish(line->objects, next)}));
        for (const std::string& upper : map.listPieces)
            add(lower + ", " + upper, Joined(check.Pickups(a.objects, 0),
                                             check.Pickups(Piece(content, upper).objects, next)));
    }
    return gaps;
}

TEST(ShippedPieces, HoldEveryPickupAndHazardWithMovingCoinsAndSpinningHazards) {
    std::set<std::string> tags;
    int movingCoins = 0;
    int spinningHazards = 0;
    for (const PieceDef& piece : Shipped().pieces)
        VisitObjects(piece.objects, [&](const ObjectDef& o) {
            tags.insert(o.tag);
            const bool hazard = o.tag == "Rock" || o.tag == "Bomb" || o.tag == "Death";
            movingCoins += o.tag == "Coin" && o.Has("moveItems");
            spinningHazards += hazard && o.Has("rotateItems");
        });
    for (const char* tag : {"Coin", "Dollar", "Golden", "Spring", "Parachute", "Rocket", "Magnet",
                            "Extinguisher", "Rock", "Bomb", "Death"})
        EXPECT_TRUE(tags.contains(tag)) << "no piece holds a \"" << tag << "\"";
    EXPECT_GE(movingCoins, 2);
    EXPECT_GE(spinningHazards, 2);
    for (const game::LineDef& line : Shipped().lines)
        EXPECT_NO_THROW(ClimbCheck(Shipped()).Finish(line.objects, 0))
            << line.name << " has exactly one \"LineWin\"";
}

TEST(ShippedPieces, AtLeastTenCanBeClimbedAndEveryPickupIsWithinTheSteeringBounds) {
    const ClimbCheck check(Shipped());
    int climbable = 0;
    for (const PieceDef& piece : Shipped().pieces) {
        SCOPED_TRACE(piece.name);
        const std::vector<std::string> gaps = ClimbCheck::Gaps(check.Pickups(piece.objects, 0));
        EXPECT_THAT(gaps, IsEmpty());
        EXPECT_THAT(check.OutOfReach(piece.objects), IsEmpty());
        climbable += gaps.empty();
    }
    EXPECT_GE(climbable, 10);
}

TEST(ShippedMaps, EveryStackOfPiecesAndEveryHandMadeMapClimbsFromTheGroundToTheFinish) {
    const ClimbCheck check(Shipped());
    int built = 0;
    for (const MapDef& map : Shipped().maps) {
        SCOPED_TRACE(map.name);
        if (map.listPieces.empty()) {
            EXPECT_THAT(ClimbCheck::Gaps(Joined({check.Ground()}, check.Pickups(map.objects, 0))),
                        IsEmpty());
            EXPECT_THAT(ClimbCheck::Gaps(
                            Joined(check.Pickups(map.objects, 0), {check.Finish(map.objects, 0)})),
                        IsEmpty());
            EXPECT_THAT(check.OutOfReach(map.objects), IsEmpty());
            continue;
        }
        ++built;
        EXPECT_THAT(MapGaps(Shipped(), map), IsEmpty());
    }
    EXPECT_GE(built, 3);
}

// The check itself, on the shipped numbers: gaps it must see.
class ClimbCheckFaults : public ::testing::Test {
protected:
    PieceDef& Edit(const std::string& name) {
        return *std::find_if(content.pieces.begin(), content.pieces.end(),
                             [&](const PieceDef& p) { return p.name == name; });
    }

    game::Content content = game::LoadContent(game::testing::ShippedContent());
    ClimbCheck check{content};
};

TEST_F(ClimbCheckFaults, SeeACoinMissingFromAColumnAndAPieceTooTallForItsTopCoin) {
    PieceDef& column = Edit("coinColumn");
    const Rungs whole = check.Pickups(column.objects, 0);
    ASSERT_EQ(whole.size(), 4u);
    Rungs missing = whole;
    missing.erase(missing.begin() + 1);
    EXPECT_THAT(ClimbCheck::Gaps(missing), ::testing::SizeIs(1));

    MapDef tall;
    tall.listPieces = {"coinColumn"};
    tall.lineEnd = "finishLine";
    EXPECT_THAT(MapGaps(content, tall), IsEmpty());
    column.lenghPieces += 2;
    EXPECT_THAT(MapGaps(content, tall), ::testing::SizeIs(2)) << "into itself and into the line";
}

TEST_F(ClimbCheckFaults, SeeAPickupBeyondTheSteeringBounds) {
    PieceDef& column = Edit("coinColumn");
    EXPECT_THAT(check.OutOfReach(column.objects), IsEmpty());
    column.objects[2].position.x = 4;
    EXPECT_THAT(check.OutOfReach(column.objects),
                ::testing::ElementsAre(::testing::StartsWith("Coin2")));
}

// A moving pickup launches from its lowest place and must be reached at its highest.
TEST_F(ClimbCheckFaults, SeeACoinThatRisesOutOfReachOnItsPath) {
    PieceDef& swing = Edit("coinSwing");
    EXPECT_THAT(ClimbCheck::Gaps(check.Pickups(swing.objects, 0)), IsEmpty());
    for (ObjectDef& o : swing.objects)
        if (o.name == "SwingRight1")
            o.position.y += 3; // the middle coin now also rises and falls by 3 on its way
    const Rungs moving = check.Pickups(swing.objects, 0);
    const auto middle = std::find_if(moving.begin(), moving.end(),
                                     [](const auto& r) { return r.name == "SwingMiddle"; });
    ASSERT_NE(middle, moving.end());
    EXPECT_FLOAT_EQ(middle->high - middle->low, 3);
    EXPECT_THAT(ClimbCheck::Gaps(moving), ::testing::Not(IsEmpty()));
}

} // namespace
