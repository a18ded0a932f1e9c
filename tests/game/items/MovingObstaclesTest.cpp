/*
 * Runs small scenes at 60 frames per second to check objects that travel along waypoints or spin.
 * A path is a list of waypoints with a time for each, and its tween starts when the scene first
 * runs a frame, so the tests fill the list before that. Positions are then compared at moments
 * when a leg should just have ended. The last tests cover the end of the tweens and the copying of
 * a template.
 */
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/items/MoveItems.h"
#include "game/items/RotateItems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Scene;
using engine::SceneObject;
using game::MoveItems;
using game::RotateItems;

constexpr double kFrame = 1.0 / 60.0;

// Counting whole frames keeps the length exact: 0.5 s is 30 frames, where adding up 1/60 until a
// limit could run one frame more or less.
void RunFor(Scene& scene, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i)
        scene.RunFrame(kFrame);
}

struct PathCase {
    int entries;
    bool loop;
    std::vector<int> visits; // the waypoint reached after each second
};

class PathOrder : public testing::TestWithParam<PathCase> {};

// Waypoints sit at x = 10, 20, 30...; every leg lasts 1 s, so the object is on waypoint k
// exactly at each whole second.
TEST_P(PathOrder, VisitsTheWaypointsInOrder) {
    const PathCase& c = GetParam();
    Scene scene;
    SceneObject& piece = scene.CreateObject("piece");
    SceneObject& coin = scene.CreateObject("coin", &piece);
    auto& mover = coin.AddComponent<MoveItems>();
    mover.isLoop = c.loop;
    for (int i = 0; i < c.entries; ++i) {
        SceneObject& w = scene.CreateObject("w" + std::to_string(i), &piece);
        w.transform().SetLocalPosition({10.0f * static_cast<float>(i + 1), 0, 0});
        mover.listPath.emplace_back(&w, 1.0f);
    }
    coin.transform().SetLocalPosition({10, 0, 0}); // entry 0 is where the object starts
    // The first leg starts in the first frame's Start and moves in that same frame.
    for (std::size_t k = 0; k < c.visits.size(); ++k) {
        RunFor(scene, 1.0);
        EXPECT_NEAR(coin.transform().position().x, 10.0f * static_cast<float>(c.visits[k] + 1),
                    1e-3f)
            << "after " << k + 1 << " s";
    }
}

// The numbers in visits are indices into the path, and the first leg goes to entry 1 because the
// object starts on entry 0. With three entries a loop gives 1, 2, 0, while a path without a loop
// stays on 2. A single entry keeps the object where it is.
INSTANTIATE_TEST_SUITE_P(Cases, PathOrder,
                         testing::Values(PathCase{1, true, {0, 0, 0}}, PathCase{1, false, {0, 0}},
                                         PathCase{2, true, {1, 0, 1, 0}},
                                         PathCase{3, true, {1, 2, 0, 1, 2, 0}},
                                         PathCase{3, false, {1, 2, 2, 2}}));

// The object starts on a, so the first leg uses b's 2 s and ends at y = 6; a's 0.5 s is used for
// the way back. If a leg took the time of the waypoint it leaves, b would be reached after 0.5 s.
TEST(MovingObstacles, EachLegTakesTheTimeOfTheWaypointItGoesTo) {
    Scene scene;
    SceneObject& coin = scene.CreateObject("coin");
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    b.transform().SetLocalPosition({0, 6, 0});
    auto& mover = coin.AddComponent<MoveItems>();
    mover.listPath = {{&a, 0.5f}, {&b, 2.0f}};
    RunFor(scene, 1.0);
    EXPECT_LT(coin.transform().position().y, 6.0f) << "the leg to b lasts b's 2 s";
    RunFor(scene, 1.0);
    EXPECT_NEAR(coin.transform().position().y, 6.0f, 1e-3f);
    RunFor(scene, 0.5);
    EXPECT_NEAR(coin.transform().position().y, 0.0f, 1e-3f) << "the leg back lasts a's 0.5 s";
}

// A time of 2 means 90 degrees a second: 90 after 1 s, a full turn after 4 s and half a turn more
// after 6 s. The last check takes the absolute value because half a turn may come out as 180 or
// -180.
TEST(MovingObstacles, ASpinOfTimeTwoTurnsFullyEveryFourSeconds) {
    Scene scene;
    SceneObject& saw = scene.CreateObject("saw");
    saw.AddComponent<RotateItems>().time = 2;
    RunFor(scene, 1.0);
    EXPECT_NEAR(engine::WrapAngle(saw.transform().rotation()), 90.0f, 0.5f);
    RunFor(scene, 3.0);
    EXPECT_NEAR(engine::WrapAngle(saw.transform().rotation()), 0.0f, 0.5f);
    RunFor(scene, 2.0);
    EXPECT_NEAR(std::fabs(engine::WrapAngle(saw.transform().rotation())), 180.0f, 0.5f);
}

TEST(MovingObstacles, StopMoveAndDestroyEndTheTweensForGood) {
    Scene scene;
    SceneObject& piece = scene.CreateObject("piece");
    SceneObject& coin = scene.CreateObject("coin", &piece);
    SceneObject& w = scene.CreateObject("w", &piece);
    w.transform().SetLocalPosition({0, 5, 0});
    auto& mover = coin.AddComponent<MoveItems>();
    mover.listPath = {{&coin, 1.0f}, {&w, 1.0f}};
    scene.CreateObject("saw", &piece).AddComponent<RotateItems>().time = 1;
    scene.RunFrame(kFrame);
    // One tween belongs to the first leg of the path and one to the spin of the saw.
    EXPECT_EQ(scene.System<engine::Tweens>().liveCount(), 2u);

    mover.StopMove();
    const float y = coin.transform().position().y;
    RunFor(scene, 3.0);
    EXPECT_EQ(coin.transform().position().y, y) << "a stopped path never resumes";

    // The path is already stopped, so this shows that destroying the parent also ends the spin of
    // its child.
    scene.Destroy(piece);
    RunFor(scene, 1.0);
    EXPECT_EQ(scene.System<engine::Tweens>().liveCount(), 0u);
}

TEST(MovingObstacles, ASpawnedPieceFollowsItsOwnWaypoints) {
    Scene scene;
    SceneObject& tmpl = scene.CreateTemplate("piece");
    SceneObject& coin = scene.CreateTemplate("coin");
    coin.SetParent(&tmpl, false);
    SceneObject& w = scene.CreateTemplate("w");
    w.SetParent(&tmpl, false);
    w.transform().SetLocalPosition({3, 0, 0});
    coin.AddComponent<MoveItems>().listPath = {{&coin, 1.0f}, {&w, 1.0f}};

    // Spawning 20 units up separates the two possible targets: the copy's waypoint is at y = 20,
    // the template's at y = 0. Child 0 is the coin, which was attached first.
    SceneObject& copy = scene.Spawn(tmpl, engine::Vec3{0, 20, 0}, 0);
    RunFor(scene, 1.0);
    const auto p = copy.GetChild(0).transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, 20.0f, 1e-3f) << "the copy's waypoint, not the template's";
}

} // namespace
