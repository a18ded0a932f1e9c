/*
 * Places box and circle colliders in a scene, advances it by fixed steps and checks which contacts
 * begin, in which step and who hears of them. Make gives each object a collider and a TriggerLog,
 * which appends a Hit to the fixture's list when a contact is delivered. Tests then count hits by
 * receiver name and compare step numbers with the one noted before a change. Mover and the two
 * run-once components change the scene from inside a frame, where the order of update, physics and
 * delivery matters. Most rules run as tables through fixtures derived from PhysicsTest.
 */
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::Component;
using engine::PhysicsWorld;
using engine::Scene;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// Rounds to the nearest whole number, because the division of two doubles can land just below it
// and truncating would lose a step. During delivery the running step is already counted, so a
// contact of the very first step is recorded as step 1.
long long FixedSteps(const Scene& scene) {
    return std::llround(scene.time.fixedTime() / scene.time.fixedStep());
}

struct Hit {
    std::string receiver;
    // Can outlive its collider in tests that destroy objects on contact. Compare the address
    // freely, but follow it only while the object is known to exist.
    const Collider* other;
    long long step;
    bool bothLive; // receiver's object and the other collider were on at delivery
};

// Writes down every contact its object receives, then runs an optional reaction.
class TriggerLog : public Component {
public:
    explicit TriggerLog(std::vector<Hit>* hits) : hits_(hits) {}
    void OnContactBegin(Collider& other) override {
        // Taken before the reaction runs, so that bothLive tells the state at delivery and not
        // what the reaction made of it.
        hits_->push_back({sceneObject().name(), &other, FixedSteps(scene()),
                          sceneObject().IsActive() && other.IsRunning()});
        if (onEnter)
            onEnter(other); // last: the reaction may destroy this component
    }
    std::function<void(Collider&)> onEnter;

private:
    // Not owned. It must outlive the component, and copies spawned from a template write into the
    // same vector.
    std::vector<Hit>* hits_;
};

// Moves its object by a fixed amount every fixed step.
class Mover : public Component {
public:
    explicit Mover(Vec3 step) : step_(step) {}
    void OnFixedStep() override {
        // Works in the parent's space and once per fixed step, so the distance covered depends on
        // the number of steps and not on frame length.
        transform().SetLocalPosition(transform().localPosition() + step_);
    }

private:
    Vec3 step_;
};

// Runs a function once, at its first Update.
class AtNextUpdate : public Component {
public:
    explicit AtNextUpdate(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Update() override {
        // The exchange empties fn_ before the call, so the function can't run twice, and moves it
        // into a temporary that stays valid even if the call destroys this component.
        if (fn_)
            std::exchange(fn_, nullptr)();
    }

private:
    std::function<void()> fn_;
};

// Runs a function once, at its first fixed step: just before that step's physics.
class AtNextFixedStep : public Component {
public:
    explicit AtNextFixedStep(std::function<void()> fn) : fn_(std::move(fn)) {}
    void OnFixedStep() override {
        if (fn_)
            std::exchange(fn_, nullptr)();
    }

private:
    std::function<void()> fn_;
};

enum class Kind { Box, Circle };

// Names each parameterised case after its table row.
struct ByName {
    // Works for any row type with a name member. The names must be unique within a suite and hold
    // only letters, digits and underscores, or the test library rejects them.
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
        return c.param.name;
    }
};

// The test library builds a new fixture for each test, so the scene, its step count and the hit
// list start afresh.
class PhysicsTest : public ::testing::Test {
protected:
    // A unit shape (box of size 1, circle of radius 0.5) with a log, at a world position.
    SceneObject& Make(const std::string& name, Kind kind, Vec2 at, bool dynamic = false,
                      SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.transform().SetPosition({at.x, at.y, 0});
        // The two branches have different types, so one is cast to the base to give the
        // conditional a common reference type.
        Collider& c = kind == Kind::Box ? static_cast<Collider&>(o.AddComponent<BoxCollider>())
                                        : o.AddComponent<CircleCollider>();
        c.SetDynamic(dynamic);
        o.AddComponent<TriggerLog>(&hits);
        return o;
    }

    // Counts steps, not frames, since a frame need not hold exactly one fixed step. It would never
    // return while the time scale is 0, because the step count then stands still.
    void RunSteps(long long steps) {
        const long long target = FixedSteps(scene) + steps;
        while (FixedSteps(scene) < target)
            scene.RunFrame(kFrame);
    }

    // Goes by name alone, so objects that share one are counted together, such as two coins.
    int HitsOn(const std::string& name) const {
        int n = 0;
        for (const Hit& h : hits)
            n += h.receiver == name;
        return n;
    }

    std::vector<Hit> hits; // outlives the scene
    Scene scene;
};

// ---- Which pairs touch, and how often -------------------------------------------------------

struct PairCase {
    const char* name;
    Kind heroKind;
    bool heroDynamic;
    Kind coinKind;
    bool coinDynamic;
    // False only where neither side is dynamic: two static colliders get no contact however far
    // they overlap.
    bool touches;
};

class Pairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(Pairs, OverlapBeginsOnceForAsLongAsItLasts) {
    const PairCase& c = GetParam();
    SceneObject& hero = Make("hero", c.heroKind, {0, 0}, c.heroDynamic);
    // The centers are 0.5 apart, since 0.4 and 0.3 are the sides of a 3-4-5 triangle. That is less
    // than the two radii of 0.5 together, and boxes overlap by 0.6 x 0.7, so each pair of shapes
    // overlaps.
    SceneObject& coin = Make("coin", c.coinKind, {0.4f, 0.3f}, c.coinDynamic);
    // Long enough that a contact reported at each step would show up as 50 hits instead of one.
    RunSteps(50);
    const int expected = c.touches ? 1 : 0;
    EXPECT_EQ(HitsOn("hero"), expected);
    EXPECT_EQ(HitsOn("coin"), expected);
    for (const Hit& h : hits) {
        EXPECT_EQ(h.step, 1) << "begins in the first step after both exist";
        EXPECT_EQ(h.other, h.receiver == "hero" ? coin.GetComponent<Collider>()
                                                : hero.GetComponent<Collider>());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsTest, Pairs,
    ::testing::Values(
        PairCase{"DynamicBoxStaticBox", Kind::Box, true, Kind::Box, false, true},
        PairCase{"StaticCircleDynamicBox", Kind::Circle, false, Kind::Box, true, true},
        PairCase{"DynamicCircles", Kind::Circle, true, Kind::Circle, true, true},
        PairCase{"StaticBoxes", Kind::Box, false, Kind::Box, false, false},
        PairCase{"StaticBoxStaticCircle", Kind::Box, false, Kind::Circle, false, false}),
    ByName());

TEST_F(PhysicsTest, StaticCollidersNeverTouchEvenWhenOneIsMovedThrough) {
    SceneObject& a = Make("a", Kind::Box, {-3, 0});
    Make("b", Kind::Circle, {0, 0});
    // Thirty steps of 0.25 make 7.5, which takes a from x = -3 to 4.5, right across b at the
    // origin.
    a.AddComponent<Mover>(Vec3{0.25f, 0, 0});
    RunSteps(30);
    EXPECT_GT(a.transform().position().x, 3.0f) << "it went all the way through";
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsTest, MakingAStaticColliderDynamicBeginsItsOverlapsAtTheNextStep) {
    SceneObject& hero = Make("hero", Kind::Box, {0, 0});
    Make("coin", Kind::Box, {0.5f, 0});
    RunSteps(10);
    ASSERT_TRUE(hits.empty());
    // Nothing moves here; the change of kind alone must make the world look at the pair again.
    hero.GetComponent<Collider>()->SetDynamic(true);
    // Read after the change and before the next step runs, so at + 1 is the first step that can
    // notice it. Other tests below use the same pattern.
    const long long at = FixedSteps(scene);
    RunSteps(10);
    ASSERT_EQ(HitsOn("hero"), 1);
    EXPECT_EQ(hits.front().step, at + 1);
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverTouchEachOther) {
    SceneObject& hero = Make("hero", Kind::Box, {0, 0}, true);
    // With radius 2 it encloses the unit box, and the object is dynamic, so only belonging to the
    // same object keeps the two from touching.
    hero.AddComponent<CircleCollider>(2.0f);
    RunSteps(10);
    EXPECT_TRUE(hits.empty());
}

// ---- Switching colliders off and on ---------------------------------------------------------

enum class SwitchOff { Object, Parent, Collider };

struct SwitchCase {
    const char* name;
    bool switchHero; // otherwise the coin
    SwitchOff how;
};

class Switching : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Each object gets a parent of its own, so that the Parent case can switch one side off and
    // leave the other on. The coin spans x from 0 to 1 and the hero reaches 0.5, so they overlap
    // from the start.
    void SetUp() override {
        SceneObject& heroParent = scene.CreateObject("heroParent");
        SceneObject& coinParent = scene.CreateObject("coinParent");
        hero = &Make("hero", Kind::Circle, {0, 0}, true, &heroParent);
        coin = &Make("coin", Kind::Box, {0.5f, 0}, false, &coinParent);
    }

    void Set(bool on) {
        SceneObject& target = GetParam().switchHero ? *hero : *coin;
        switch (GetParam().how) {
        case SwitchOff::Object:
            target.SetActive(on);
            break;
        case SwitchOff::Parent:
            // Leaves the object's own active flag and its collider alone; both must go quiet
            // through the parent.
            target.parent()->SetActive(on);
            break;
        case SwitchOff::Collider:
            target.GetComponent<Collider>()->SetEnabled(on);
            break;
        }
    }

    SceneObject* hero = nullptr;
    SceneObject* coin = nullptr;
};

TEST_P(Switching, SwitchingBackOnInsideTheOtherBeginsANewContactAtTheNextStep) {
    RunSteps(10);
    ASSERT_EQ(HitsOn("hero"), 1);
    Set(false);
    RunSteps(20);
    EXPECT_EQ(HitsOn("hero"), 1) << "nothing while switched off";
    EXPECT_EQ(HitsOn("coin"), 1);
    Set(true);
    const long long at = FixedSteps(scene);
    RunSteps(20);
    ASSERT_EQ(HitsOn("hero"), 2);
    ASSERT_EQ(HitsOn("coin"), 2);
    // Hero and coin hear of the new contact in the same step, so it doesn't matter which of them
    // is last in the list.
    EXPECT_EQ(hits.back().step, at + 1);
}

TEST_P(Switching, NothingBeginsWhileOffEvenWhenTheOtherMovesIn) {
    // Comes before the first step, while the two still overlap; otherwise a contact would begin at
    // once and spoil the empty list expected below.
    Set(false);
    coin->transform().SetPosition({5, 0, 0});
    RunSteps(5);
    // Lands inside the hero while one side is off. Depending on the row, the coin is either the
    // side that is off or the one moving into it.
    coin->transform().SetPosition({0.2f, 0, 0});
    RunSteps(20);
    EXPECT_TRUE(hits.empty());
    Set(true);
    RunSteps(1);
    EXPECT_EQ(HitsOn("hero"), 1);
    EXPECT_EQ(HitsOn("coin"), 1);
}

TEST_P(Switching, SwitchedOffAndOnBetweenStepsBeginsAgain) {
    RunSteps(5);
    // No step runs between the two calls, so a world that only compared states from step to step
    // would see no change. The switch itself has to end the old contact for a second one to begin.
    Set(false);
    Set(true);
    RunSteps(5);
    EXPECT_EQ(HitsOn("hero"), 2);
}

INSTANTIATE_TEST_SUITE_P(PhysicsTest, Switching,
                         ::testing::Values(SwitchCase{"HeroObject", true, SwitchOff::Object},
                                           SwitchCase{"CoinObject", false, SwitchOff::Object},
                                           SwitchCase{"HeroParent", true, SwitchOff::Parent},
                                           SwitchCase{"CoinParent", false, SwitchOff::Parent},
                                           SwitchCase{"HeroCollider", true, SwitchOff::Collider},
                                           SwitchCase{"CoinCollider", false, SwitchOff::Collider}),
                         ByName());

TEST_F(PhysicsTest, CollidersMadeOffBeginOnlyOnceSwitchedOn) {
    SceneObject& hero = Make("hero", Kind::Circle, {0, 0}, true);
    SceneObject& tmpl = scene.CreateTemplate("coin");
    tmpl.AddComponent<BoxCollider>().SetEnabled(false);
    tmpl.AddComponent<TriggerLog>(&hits);
    // The copy takes the template's state as it is now, with the collider off. The edits to tmpl
    // that follow don't reach it; they shape the second copy, which has its collider on but is
    // inactive.
    SceneObject& disabledCoin = scene.Spawn(tmpl, hero.transform().position(), 0);
    tmpl.GetComponent<Collider>()->SetEnabled(true);
    tmpl.SetActive(false);
    SceneObject& inactiveCoin = scene.Spawn(tmpl, hero.transform().position(), 0);
    RunSteps(10);
    EXPECT_TRUE(hits.empty());

    disabledCoin.GetComponent<Collider>()->SetEnabled(true);
    RunSteps(1);
    EXPECT_EQ(HitsOn("hero"), 1);
    inactiveCoin.SetActive(true);
    RunSteps(1);
    // The hero hears of each copy once, in the step after that copy is switched on. Both copies go
    // by the name "coin", so their hits add up to two as well.
    EXPECT_EQ(HitsOn("hero"), 2);
    EXPECT_EQ(HitsOn("coin"), 2);
}

// ---- Movement -------------------------------------------------------------------------------

enum class Moved { Hero, Coin, HeroParent };

struct MoveCase {
    const char* name;
    Moved moved;
};

class Moving : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

// The contact must begin in the very step whose sync first brings the shapes together.
TEST_P(Moving, ContactBeginsInTheFirstStepThatOverlaps) {
    constexpr float kSpeed = 0.3f; // per fixed step
    constexpr float kGap = 4.0f;   // between the facing edges at the start
    SceneObject& heroParent = scene.CreateObject("heroParent");
    SceneObject& hero = Make("hero", Kind::Circle, {0, 0}, true, &heroParent);
    // Half the box and the circle's radius add 0.5 each, so a center distance of kGap + 1 leaves
    // exactly kGap between the edges.
    SceneObject& coin = Make("coin", Kind::Box, {kGap + 1.0f, 0});
    const Vec3 toCoin{kSpeed, 0, 0};
    switch (GetParam().moved) {
    case Moved::Hero:
        hero.AddComponent<Mover>(toCoin);
        break;
    case Moved::Coin:
        coin.AddComponent<Mover>(toCoin * -1.0f);
        break;
    case Moved::HeroParent:
        // The hero's own local position never changes, so this row passes only if the collider
        // follows the world transform.
        heroParent.AddComponent<Mover>(toCoin);
        break;
    }
    // Finds the smallest step count whose distance exceeds the gap: 13 steps make 3.9, still short
    // of 4, and 14 make 4.2, so the answer is 14. Merely touching edges don't count as overlap.
    long long firstOverlap = 1;
    while (kSpeed * static_cast<float>(firstOverlap) <= kGap)
        ++firstOverlap;

    // With 28 steps the moving side covers 8.4. The shapes part again after 6, so the run includes
    // both the entry and the exit, and still only one contact may begin.
    RunSteps(2 * firstOverlap); // well past the coin and out again
    ASSERT_EQ(HitsOn("hero"), 1);
    ASSERT_EQ(HitsOn("coin"), 1);
    EXPECT_EQ(hits.front().step, firstOverlap);
}

INSTANTIATE_TEST_SUITE_P(PhysicsTest, Moving,
                         ::testing::Values(MoveCase{"DynamicHeroMoves", Moved::Hero},
                                           MoveCase{"StaticCoinMoves", Moved::Coin},
                                           MoveCase{"HerosParentMoves", Moved::HeroParent}),
                         ByName());

TEST_F(PhysicsTest, LeavingAndComingBackBeginsAgain) {
    SceneObject& hero = Make("hero", Kind::Box, {0, 0}, true);
    Make("coin", Kind::Box, {0.5f, 0});
    RunSteps(3);
    // Puts the boxes 3.5 apart, and the steps that follow let the world see them separated before
    // they meet again.
    hero.transform().SetPosition({-3, 0, 0});
    RunSteps(3);
    EXPECT_EQ(HitsOn("hero"), 1);
    hero.transform().SetPosition({0, 0, 0});
    RunSteps(1);
    EXPECT_EQ(HitsOn("hero"), 2);
}

// ---- Time -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, NoStepsAndNoContactsWhileTimeStandsStill) {
    scene.time.SetTimeScale(0);
    Make("hero", Kind::Box, {0, 0}, true);
    Make("coin", Kind::Circle, {0.3f, 0});
    // Calls RunFrame directly, because RunSteps would wait forever for a step that never comes.
    for (int i = 0; i < 60; ++i)
        scene.RunFrame(kFrame);
    EXPECT_EQ(FixedSteps(scene), 0);
    EXPECT_TRUE(hits.empty());

    scene.time.SetTimeScale(1);
    RunSteps(1);
    EXPECT_EQ(HitsOn("hero"), 1);
}

// ---- Shapes ---------------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    Kind kind;
    Vec3 parentScale;
    Vec3 ownScale;
    bool reaches;
};

class Scaling : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

// A unit probe at the origin and a unit box whose near edge is 1.5 above: the probe reaches it
// only if scaling made its half height (or radius) pass 1.5.
TEST_P(Scaling, WorldScaleSetsTheSize) {
    const ScaleCase& c = GetParam();
    SceneObject& parent = scene.CreateObject("parent");
    // Parent and own scale multiply. With 2 on each, the half height is 0.5 x 2 x 2 = 2, which
    // passes 1.5; with 2 on the parent alone it is 1 and falls short.
    parent.transform().SetLocalScale(c.parentScale);
    SceneObject& probe = Make("probe", c.kind, {0, 0}, true, &parent);
    probe.transform().SetLocalScale(c.ownScale);
    Make("target", Kind::Box, {0, 2});
    RunSteps(5);
    EXPECT_EQ(HitsOn("probe"), c.reaches ? 1 : 0);
}

// A box scales each axis by itself, so widening it by 4 doesn't help it reach upwards, and a
// negative scale counts by its size. A circle stays round and takes the larger of the two axes:
// scales of 4 and 0.1 give radius 2, whichever axis has the 4, while 2 and 1 give radius 1.
INSTANTIATE_TEST_SUITE_P(
    PhysicsTest, Scaling,
    ::testing::Values(ScaleCase{"BoxTall", Kind::Box, {1, 1, 1}, {1, 4, 1}, true},
                      ScaleCase{"BoxWide", Kind::Box, {1, 1, 1}, {4, 1, 1}, false},
                      ScaleCase{"BoxFlippedTall", Kind::Box, {1, 1, 1}, {1, -4, 1}, true},
                      ScaleCase{"BoxTallParent", Kind::Box, {1, 4, 1}, {1, 1, 1}, true},
                      ScaleCase{"BoxScalesMultiply", Kind::Box, {1, 2, 1}, {1, 2, 1}, true},
                      ScaleCase{"BoxTooShort", Kind::Box, {1, 2, 1}, {1, 1, 1}, false},
                      ScaleCase{"CircleByLargerX", Kind::Circle, {1, 1, 1}, {4, 0.1f, 1}, true},
                      ScaleCase{"CircleByLargerY", Kind::Circle, {1, 1, 1}, {0.1f, 4, 1}, true},
                      ScaleCase{
                          "CircleByLargerFlippedX", Kind::Circle, {1, 1, 1}, {-4, 0.1f, 1}, true},
                      ScaleCase{"CircleTooSmall", Kind::Circle, {2, 1, 1}, {1, 1, 1}, false}),
    ByName());

TEST_F(PhysicsTest, GrowingIntoContactBeginsOnceAndPulsingKeepsIt) {
    SceneObject& hero = Make("hero", Kind::Circle, {0, 0}, true);
    Make("coin", Kind::Box, {0, 2});
    RunSteps(3);
    ASSERT_TRUE(hits.empty());
    // The radius grows from 0.5 to 2 and passes the coin's near edge at 1.5, though neither object
    // has moved.
    hero.transform().SetLocalScale({4, 4, 1});
    const long long at = FixedSteps(scene);
    RunSteps(1);
    ASSERT_EQ(HitsOn("hero"), 1);
    EXPECT_EQ(hits.front().step, at + 1);
    for (int i = 0; i < 10; ++i) {
        // The larger axis cycles through 4.0, 4.1 and 4.2, so the radius pulses between 2.0 and
        // 2.1 and never drops out of the overlap.
        hero.transform().SetLocalScale({4.0f + 0.1f * static_cast<float>(i % 3), 4, 1});
        RunSteps(1);
    }
    EXPECT_EQ(HitsOn("hero"), 1) << "resizing while overlapping is not a new contact";
}

struct ShapeEditCase {
    const char* name;
    Kind kind;
    // Receives the base type and may cast it down, so a row's kind must match the collider its
    // edit expects.
    std::function<void(Collider&)> edit;
};

class ShapeEdits : public PhysicsTest, public ::testing::WithParamInterface<ShapeEditCase> {};

// A unit probe at the origin, a unit box 2.5 above its center: only the edit bridges the gap.
TEST_P(ShapeEdits, TakeEffectAtTheNextStepWithoutMoving) {
    SceneObject& probe = Make("probe", GetParam().kind, {0, 0}, true);
    Make("target", Kind::Box, {0, 3});
    RunSteps(3);
    ASSERT_TRUE(hits.empty());
    // The edits assign a field directly and leave the transform alone, so the next step has to
    // notice the new shape without any movement.
    GetParam().edit(*probe.GetComponent<Collider>());
    const long long at = FixedSteps(scene);
    RunSteps(3);
    ASSERT_EQ(HitsOn("probe"), 1);
    EXPECT_EQ(hits.front().step, at + 1);
}

// The target's near edge is at 2.5. The taller box reaches 2.6, the shifted shapes 2.2 + 0.5 =
// 2.7, and the larger circle 2.6, so each edit only just closes the gap.
INSTANTIATE_TEST_SUITE_P(
    PhysicsTest, ShapeEdits,
    ::testing::Values(ShapeEditCase{"BoxSize", Kind::Box,
                                    [](Collider& c) {
                                        static_cast<BoxCollider&>(c).size = {1, 5.2f};
                                    }},
                      ShapeEditCase{"BoxOffset", Kind::Box,
                                    [](Collider& c) {
                                        c.offset = {0, 2.2f};
                                    }},
                      ShapeEditCase{
                          "CircleRadius", Kind::Circle,
                          [](Collider& c) { static_cast<CircleCollider&>(c).radius = 2.6f; }},
                      ShapeEditCase{"CircleOffset", Kind::Circle,
                                    [](Collider& c) {
                                        c.offset = {0, 2.2f};
                                    }}),
    ByName());

struct BoxCircleCase {
    const char* name;
    // In degrees, counterclockwise.
    float boxRotation;
    Vec2 boxOffset;
    Vec2 circleAt;
    bool touches;
};

class BoxMeetsCircle : public PhysicsTest, public ::testing::WithParamInterface<BoxCircleCase> {};

// A 2 x 2 box at the origin against a circle of radius 0.5.
TEST_P(BoxMeetsCircle, TouchOnlyWhereTheShapesOverlap) {
    const BoxCircleCase& c = GetParam();
    SceneObject& box = Make("box", Kind::Box, {0, 0});
    box.transform().SetRotation(c.boxRotation);
    box.GetComponent<BoxCollider>()->size = {2, 2};
    // Given in the object's own space, so it turns with the box: at 90 degrees an offset of (3, 0)
    // puts the shape at (0, 3).
    box.GetComponent<BoxCollider>()->offset = c.boxOffset;
    Make("circle", Kind::Circle, c.circleAt, true);
    RunSteps(3);
    EXPECT_EQ(HitsOn("box"), c.touches ? 1 : 0);
    EXPECT_EQ(HitsOn("circle"), c.touches ? 1 : 0);
}

// The sides lie at 1, so a circle at 1.4 reaches in to 0.9 and one at 1.6 stops at 1.1. Near the
// corner (1, 1), a center at (1.3, 1.3) is 0.42 away and touches, while (1.4, 1.4) is 0.57 away
// and doesn't, though the bounds of both shapes still cross. Turned by 45 degrees, the corner
// reaches 1.41 along x and meets the circle at 1.7, but along the diagonal the side stays at 1,
// short of the circle's near point at 1.34.
INSTANTIATE_TEST_SUITE_P(
    PhysicsTest, BoxMeetsCircle,
    ::testing::Values(BoxCircleCase{"NearSide", 0, {}, {1.4f, 0}, true},
                      BoxCircleCase{"PastSide", 0, {}, {1.6f, 0}, false},
                      BoxCircleCase{"NearCorner", 0, {}, {1.3f, 1.3f}, true},
                      BoxCircleCase{"OffCornerInsideBounds", 0, {}, {1.4f, 1.4f}, false},
                      BoxCircleCase{"TurnedCornerReaches", 45, {}, {1.7f, 0}, true},
                      BoxCircleCase{"TurnedSideFallsShort", 45, {}, {1.3f, 1.3f}, false},
                      BoxCircleCase{"Offset", 0, {3, 0}, {3, 0}, true},
                      BoxCircleCase{"OffsetLeftBehind", 0, {3, 0}, {0, 0}, false},
                      BoxCircleCase{"OffsetTurns", 90, {3, 0}, {0, 3}, true},
                      BoxCircleCase{"OffsetTurnedAway", 90, {3, 0}, {3, 0}, false}),
    ByName());

struct BoundsCase {
    const char* name;
    Kind kind;
    Vec2 size; // box size, or circle radius in x
    Vec2 offset;
    float rotation;
    Vec3 scale;
    Vec2 center;
    Vec2 extents;
};

class Bounds : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(Bounds, AreTheWorldBoxAroundTheShape) {
    const BoundsCase& c = GetParam();
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 5, 0});
    SceneObject& o = scene.CreateObject("o", &parent);
    o.transform().SetLocalRotation(c.rotation);
    o.transform().SetLocalScale(c.scale);
    Collider* collider = nullptr;
    if (c.kind == Kind::Box)
        collider = &o.AddComponent<BoxCollider>(c.size);
    else
        collider = &o.AddComponent<CircleCollider>(c.size.x);
    collider->offset = c.offset;
    // Read without running a step, so the bounds must come from the current transform and shape
    // and can't wait for the physics to catch up.
    const engine::Bounds2D b = collider->bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f);
    // Makes sure that extents are half sizes, and that min and max lie on either side of the
    // center.
    EXPECT_NEAR(b.max().x - b.min().x, 2 * c.extents.x, 1e-4f);
}

// The parent sits at (10, 5). A scale of (2, 3) takes the offset (1, 0) to (2, 0) and the half
// size (1, 0.5) to (2, 1.5). A turn of 90 degrees moves the offset to (0, 1) and swaps the half
// sizes, and a square turned by 45 degrees grows to half its diagonal. For the flipped circle, the
// y scale of -4 sends the offset to -4 and gives a radius of 0.5 x 4 = 2.
INSTANTIATE_TEST_SUITE_P(
    PhysicsTest, Bounds,
    ::testing::Values(
        BoundsCase{"Box", Kind::Box, {2, 1}, {}, 0, {1, 1, 1}, {10, 5}, {1, 0.5f}},
        BoundsCase{"BoxScaledOffset", Kind::Box, {2, 1}, {1, 0}, 0, {2, 3, 1}, {12, 5}, {2, 1.5f}},
        BoundsCase{"BoxTurned", Kind::Box, {2, 1}, {1, 0}, 90, {1, 1, 1}, {10, 6}, {0.5f, 1}},
        BoundsCase{"BoxDiagonal",
                   Kind::Box,
                   {2, 2},
                   {},
                   45,
                   {1, 1, 1},
                   {10, 5},
                   {std::sqrt(2.0f), std::sqrt(2.0f)}},
        BoundsCase{
            "CircleFlipped", Kind::Circle, {0.5f, 0}, {0, 1}, 0, {3, -4, 1}, {10, 1}, {2, 2}},
        BoundsCase{"CircleTurned", Kind::Circle, {1, 0}, {2, 0}, -90, {1, 1, 1}, {10, 3}, {1, 1}}),
    ByName());

// ---- Delivery -------------------------------------------------------------------------------

TEST_F(PhysicsTest, EveryComponentOfBothObjectsHearsOfTheOtherCollider) {
    SceneObject& hero = Make("hero", Kind::Circle, {0, 0}, true);
    SceneObject& coin = Make("coin", Kind::Box, {0.2f, 0});
    coin.SetTag("Coin");
    hero.AddComponent<TriggerLog>(&hits);
    coin.AddComponent<TriggerLog>(&hits).SetEnabled(false);
    auto& doomed = coin.AddComponent<TriggerLog>(&hits);
    auto& collider = *coin.GetComponent<Collider>();
    // Holds the contact back while the components are set up, so that it can begin in the same
    // step in which doomed is destroyed.
    collider.SetEnabled(false);
    RunSteps(2);
    // Destroyed, but still there when the contact is dispatched later in the same step.
    coin.AddComponent<AtNextFixedStep>([&] {
        scene.Destroy(doomed);
        collider.SetEnabled(true);
    });
    RunSteps(2); // it starts before its first fixed step
    std::vector<std::string> tags;
    for (const Hit& h : hits)
        if (h.receiver == "hero")
            tags.push_back(h.other->sceneObject().tag());
    // One entry for each of the hero's two logs.
    EXPECT_EQ(tags, (std::vector<std::string>{"Coin", "Coin"}));
    EXPECT_EQ(HitsOn("coin"), 2) << "a disabled component hears too; a destroyed one does not";
    for (const Hit& h : hits)
        EXPECT_EQ(h.other, (h.receiver == "hero" ? coin : hero).GetComponent<Collider>());
}

enum class Reaction {
    Deactivate,
    DestroyNow,
    DestroyAtEndOfFrame,
    DisableCollider,
    RemoveCollider
};

struct ReactionCase {
    const char* name;
    Reaction reaction;
    bool onSelf; // otherwise on every coin
    // How many of the two contacts the hero still hears of, given what its first reaction does.
    int heroHits;
};

class Reactions : public PhysicsTest, public ::testing::WithParamInterface<ReactionCase> {};

// The hero touches two coins in one step and reacts to the first contact it hears of.
TEST_P(Reactions, ChangingObjectsDuringDispatchIsSafe) {
    const ReactionCase& c = GetParam();
    SceneObject& hero = Make("hero", Kind::Circle, {0, 0}, true);
    // Both coins overlap the hero and also each other, but as two static colliders they get no
    // contact between them.
    std::vector<SceneObject*> coins{&Make("coin", Kind::Box, {0.3f, 0}),
                                    &Make("coin", Kind::Box, {-0.3f, 0})};
    auto react = [&scene = scene, reaction = c.reaction](SceneObject& o) {
        switch (reaction) {
        case Reaction::Deactivate:
            o.SetActive(false);
            break;
        case Reaction::DestroyNow:
            scene.DestroyNow(o);
            break;
        case Reaction::DestroyAtEndOfFrame:
            scene.Destroy(o);
            break;
        case Reaction::DisableCollider:
            o.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Reaction::RemoveCollider:
            scene.Destroy(*o.GetComponent<Collider>());
            break;
        }
    };
    bool reacted = false;
    hero.GetComponent<TriggerLog>()->onEnter = [&](Collider&) {
        // The flag is set before the reaction runs, so any later contact, even one delivered from
        // inside it, returns here.
        if (std::exchange(reacted, true))
            return;
        // With DestroyNow on the hero, the log that holds this function goes away during the call,
        // so nothing that uses a capture may follow it.
        if (c.onSelf)
            react(hero);
        else
            for (SceneObject* coin : coins)
                react(*coin);
    };
    RunSteps(1);
    EXPECT_EQ(HitsOn("hero"), c.heroHits);
    for (const Hit& h : hits)
        EXPECT_TRUE(h.bothLive) << h.receiver << " heard of a contact after it ended";
    RunSteps(10);
    EXPECT_EQ(HitsOn("hero"), c.heroHits) << "no contact comes back by itself";
}

// Only an object destroyed at the end of the frame stays in place for the rest of the delivery,
// which gives two hits. Every other reaction takes effect at once and cancels the second contact,
// including the removal of just the collider.
INSTANTIATE_TEST_SUITE_P(
    PhysicsTest, Reactions,
    ::testing::Values(ReactionCase{"DeactivateOthers", Reaction::Deactivate, false, 1},
                      ReactionCase{"DestroyOthersNow", Reaction::DestroyNow, false, 1},
                      ReactionCase{"DestroyOthersLater", Reaction::DestroyAtEndOfFrame, false, 2},
                      ReactionCase{"DisableOthers", Reaction::DisableCollider, false, 1},
                      ReactionCase{"RemoveOthers", Reaction::RemoveCollider, false, 1},
                      ReactionCase{"DeactivateSelf", Reaction::Deactivate, true, 1},
                      ReactionCase{"DestroySelfNow", Reaction::DestroyNow, true, 1},
                      ReactionCase{"DisableSelf", Reaction::DisableCollider, true, 1}),
    ByName());

// ---- Spawn ----------------------------------------------------------------------------

enum class SpawnIn { Update, Dispatch };

class Spawning : public PhysicsTest, public ::testing::WithParamInterface<SpawnIn> {};

TEST_P(Spawning, CopyMadeOverlappingBeginsAtTheNextStep) {
    SceneObject& tmpl = scene.CreateTemplate("coin");
    tmpl.AddComponent<CircleCollider>();
    tmpl.AddComponent<TriggerLog>(&hits);
    EXPECT_EQ(scene.System<PhysicsWorld>().bodyCount(), 0u) << "templates have no bodies";

    SceneObject& hero = Make("hero", Kind::Box, {0, 0}, true);
    Make("start", Kind::Box, {0, 0.1f}); // a first contact to spawn from
    long long spawnedAt = -1;
    auto spawn = [&] {
        // During delivery this is the number of the running step, so the copy may not join the
        // contacts being handed out and has to wait for the next step.
        spawnedAt = FixedSteps(scene);
        scene.Spawn(tmpl, {0.2f, 0, 0}, 0);
    };
    if (GetParam() == SpawnIn::Dispatch) {
        hero.GetComponent<TriggerLog>()->onEnter = [&](Collider& other) {
            // The hero hears of the spawned coin too; without this check each new coin would spawn
            // another.
            if (other.sceneObject().name() == "start")
                spawn();
        };
    } else {
        // Gets the contact with "start" over with before the spawn, which then happens in an
        // Update.
        RunSteps(1);
        hero.AddComponent<AtNextUpdate>(spawn);
    }
    RunSteps(5);
    // Fails clearly if the spawn never ran, in which case the step comparison below would mean
    // nothing.
    ASSERT_GE(spawnedAt, 0);
    // The coin overlaps "start" as well, but both are static, so only the hero gives it a contact.
    ASSERT_EQ(HitsOn("coin"), 1);
    for (const Hit& h : hits) {
        if (h.receiver == "coin") {
            EXPECT_EQ(h.step, spawnedAt + 1);
        }
    }
    EXPECT_EQ(scene.System<PhysicsWorld>().bodyCount(), 3u);
}

INSTANTIATE_TEST_SUITE_P(PhysicsTest, Spawning,
                         ::testing::Values(SpawnIn::Update, SpawnIn::Dispatch),
                         [](const ::testing::TestParamInfo<SpawnIn>& c) {
                             // The parameter is a plain enum without a name member, so ByName
                             // can't serve here.
                             return std::string(c.param == SpawnIn::Update ? "Update" : "Dispatch");
                         });

TEST_F(PhysicsTest, BodiesFollowTheObjectsLife) {
    SceneObject& tmpl = scene.CreateTemplate("coin");
    auto& box = tmpl.AddComponent<BoxCollider>(Vec2{2, 3});
    box.offset = {1, 1};
    box.isTrigger = false;
    box.SetDynamic(true);
    EXPECT_FALSE(box.hasBody());

    // The copy must have its body as soon as Spawn returns; no step runs before the checks.
    SceneObject& copy = scene.Spawn(tmpl);
    auto* copied = copy.GetComponent<BoxCollider>();
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    EXPECT_TRUE(copied->hasBody());
    EXPECT_EQ(copied->size, (Vec2{2, 3}));
    EXPECT_EQ(copied->offset, (Vec2{1, 1}));
    EXPECT_FALSE(copied->isTrigger);
    EXPECT_TRUE(copied->dynamic());
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(world.activeColliders(), 1u);

    copy.SetActive(false);
    EXPECT_EQ(world.activeColliders(), 0u);
    EXPECT_EQ(world.bodyCount(), 1u) << "kept, switched off";
    // Switched on again so that the destruction has an active collider to take off the count, not
    // just a body.
    copy.SetActive(true);
    scene.Destroy(copy);
    // Destroy waits for the end of the frame, so one frame has to run before the counts drop.
    scene.RunFrame(kFrame);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.activeColliders(), 0u);
}

} // namespace
