/*
 * Checks the object tree: copying a template with its children and components, converting between
 * local and world placement, and the effects of re-parenting on position, child order and active
 * state. World values derive from the parent chain, so moving or deactivating a parent shows up in
 * its children. Re-parenting either keeps the world placement, which is the default, or keeps the
 * local values when false is passed.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

using engine::Component;
using engine::Scene;
using engine::SceneObject;
using engine::Vec3;

// Compares with a tolerance because rotation goes through trigonometry, whose float results are
// rarely exact.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A component with plain values and a reference into its own tree, as game components have.
class Waypoint : public Component {
public:
    int order = 0;
    std::string label;
    SceneObject* target = nullptr;
    SceneObject* outside = nullptr;
    // A copied component starts with pointers to the originals. Each pointer that may lead into
    // the copied tree must be passed to Remap, or the copy would go on pointing into the template.
    // Pointers to objects outside the tree come through unchanged.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(target);
        map.Remap(outside);
    }
};

TEST(Hierarchy, SpawnCopiesTreeComponentsAndValues) {
    Scene scene;
    SceneObject& world = scene.CreateObject("world");
    SceneObject& tmpl = scene.CreateTemplate("piece");
    tmpl.SetTag("Piece");
    SceneObject& a = scene.CreateObject("a");
    // The child is itself made as a template before it is attached, and passing false keeps its
    // local values as they are.
    SceneObject& childA = *[&] {
        auto& t = scene.CreateTemplate("coin");
        t.SetParent(&tmpl, false);
        return &t;
    }();
    SceneObject& childB = scene.CreateTemplate("end");
    childB.SetParent(&tmpl, false);
    // Turns off only this child's own flag, so the copy can show that the flag is carried over per
    // object.
    childB.SetActive(false);
    childA.transform().SetLocalPosition({1, 2, 0});
    auto& w = tmpl.AddComponent<Waypoint>();
    w.order = 7;
    w.label = "loop";
    w.target = &childB;
    w.outside = &a;

    SceneObject& copy = scene.Spawn(tmpl, &world);
    // Stops the test here on a mismatch, because GetChild throws for an index past the end.
    ASSERT_EQ(copy.childCount(), 2);
    EXPECT_EQ(copy.GetChild(0).name(), "coin");
    EXPECT_EQ(copy.GetChild(1).name(), "end");
    EXPECT_FALSE(copy.GetChild(1).IsActiveSelf());
    EXPECT_EQ(copy.tag(), "Piece");
    EXPECT_EQ(copy.parent(), &world);
    ExpectNear(copy.GetChild(0).transform().localPosition(), {1, 2, 0});
    auto* cw = copy.GetComponent<Waypoint>();
    ASSERT_NE(cw, nullptr);
    EXPECT_NE(cw, &w);
    EXPECT_EQ(cw->order, 7);
    EXPECT_EQ(cw->label, "loop");
    EXPECT_EQ(cw->target, &copy.GetChild(1)) << "references into the tree follow the copy";
    EXPECT_EQ(cw->outside, &a) << "references out of the tree stay";
    EXPECT_EQ(w.target, &childB) << "the template is untouched";
}

TEST(Hierarchy, SpawnAtAPositionSetsTheWorldPlacement) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    SceneObject& tmpl = scene.CreateTemplate("t");
    tmpl.transform().SetLocalPosition({5, 5, 0});
    // The given position and rotation are world values and replace the template's own (5, 5, 0).
    SceneObject& copy = scene.Spawn(tmpl, Vec3{3, 4, 0}, 90.0f, &parent);
    ExpectNear(copy.transform().position(), {3, 4, 0});
    EXPECT_NEAR(copy.transform().rotation(), 90.0f, 1e-4f);
    // Undoes the parent's offset and then its scale: (3 - 10) / 2 = -3.5 and (4 - 0) / 2 = 2.
    ExpectNear(copy.transform().localPosition(), {-3.5f, 2, 0});
}

struct Placement {
    Vec3 parentPos;
    float parentRot;
    Vec3 parentScale;
    Vec3 local;
    Vec3 world;
};

class WorldPlacement : public testing::TestWithParam<Placement> {};

// Goes both ways: local to world through the parent, then world back to local through SetPosition.
TEST_P(WorldPlacement, LocalAndWorldAgree) {
    const Placement& p = GetParam();
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition(p.parentPos);
    parent.transform().SetLocalRotation(p.parentRot);
    parent.transform().SetLocalScale(p.parentScale);
    SceneObject& child = scene.CreateObject("child", &parent);
    child.transform().SetLocalPosition(p.local);
    ExpectNear(child.transform().position(), p.world);
    child.transform().SetPosition(p.world);
    ExpectNear(child.transform().localPosition(), p.local);
}

// A local point is scaled, then rotated counter-clockwise in degrees, then offset by the parent.
// In the fourth case (1, 1) scales to (2, 3), turns by 180 to (-2, -3) and moves by (1, 1) to (-1,
// -2). Any other order would break the cases that combine these.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldPlacement,
    testing::Values(Placement{{0, 0, 0}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
                    Placement{{5, -1, 0}, 0, {1, 1, 1}, {1, 2, 0}, {6, 1, 0}},
                    Placement{{0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                    Placement{{1, 1, 0}, 180, {2, 3, 1}, {1, 1, 0}, {-1, -2, 0}},
                    Placement{{0, 10, 0}, -90, {0.5f, 0.5f, 1}, {4, 0, 0}, {0, 8, 0}}));

TEST(Hierarchy, SetParentKeepsTheWorldPlacementAndChangesCascade) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    a.transform().SetLocalPosition({4, 0, 0});
    a.transform().SetLocalRotation(30);
    SceneObject& b = scene.CreateObject("b");
    b.transform().SetLocalPosition({1, 1, 0});
    b.transform().SetLocalRotation(45);
    // Keeping the world placement means rewriting the local one: the world angle stays 45, so
    // under a parent at 30 the local angle becomes 15.
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {1, 1, 0});
    EXPECT_NEAR(b.transform().rotation(), 45, 1e-4f);
    EXPECT_NEAR(b.transform().localRotation(), 15, 1e-4f);

    // The stamp grows when the world placement changes through an ancestor too, so comparing a
    // stored stamp is enough to notice a move.
    const auto before = b.transform().changeStamp();
    a.transform().SetLocalPosition({5, 0, 0});
    EXPECT_GT(b.transform().changeStamp(), before) << "moving a parent moves the child";
    ExpectNear(b.transform().position(), {2, 1, 0});

    // With false the local values stay, and without a parent they are the world values, so the
    // object may jump.
    b.SetParent(nullptr, false);
    ExpectNear(b.transform().position(), b.transform().localPosition());
}

TEST(Hierarchy, ChildrenKeepTheirOrderAndActiveStateFollowsTheParent) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    for (const char* n : {"x", "y", "z"})
        scene.CreateObject(n, &root);
    SceneObject& y = root.GetChild(1);
    EXPECT_EQ(y.name(), "y");
    // Detaching and attaching again moves y behind z, giving x, z, y. The reference stays valid,
    // since only the links change.
    y.SetParent(nullptr);
    y.SetParent(&root);
    EXPECT_EQ(root.GetChild(2).name(), "y") << "a re-parented child goes last";
    EXPECT_EQ(root.FindPath("x")->name(), "x");
    EXPECT_THROW(root.GetChild(3), std::out_of_range);
    // Since y is a child of root, this would close a loop in the tree, so it is refused.
    EXPECT_THROW(root.SetParent(&y), std::logic_error);

    root.SetActive(false);
    // IsActive also depends on the ancestors, while IsActiveSelf reports only the object's own
    // flag, which the parent leaves alone.
    EXPECT_FALSE(y.IsActive());
    EXPECT_TRUE(y.IsActiveSelf());
    y.SetParent(nullptr);
    EXPECT_TRUE(y.IsActive()) << "leaving an inactive parent wakes the child";
}

} // namespace
