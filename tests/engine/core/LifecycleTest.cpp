/*
 * Checks which lifecycle hooks a component receives, in what order and in which frame. A recorder
 * component appends each hook to a log shared by the recorders of a test, and the tests compare
 * that log with an exact sequence. Creation and activation hooks run at once on an active object,
 * Start waits for a frame and precedes the first Update, and queued destruction is carried out by
 * the frame. Objects that are inactive or templates receive no hooks until they become live.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Scene;
using engine::SceneObject;

constexpr double kFrame = 1.0 / 60.0;

// Writes every hook it receives, prefixed by its label, into a shared log.
class Recorder : public Component {
public:
    // The log is borrowed and must outlive the component, because OnDestroy still writes to it.
    // Spawned copies carry over the pointer and the label, so they write to the same log under the
    // same prefix.
    explicit Recorder(std::vector<std::string>* log, std::string label = "r")
        : log_(log), label_(std::move(label)) {}
    void OnCreate() override { Log("OnCreate"); }
    void OnActivated() override { Log("OnActivated"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        // Runs after the line is logged, so whatever the callback triggers appears behind this
        // component's own Update.
        if (onUpdate)
            onUpdate(*this);
    }
    void OnDeactivated() override { Log("OnDeactivated"); }
    void OnDestroy() override { Log("OnDestroy"); }

    std::function<void(Recorder&)> onUpdate;

private:
    void Log(const char* what) { log_->push_back(label_ + "." + what); }
    std::vector<std::string>* log_;
    std::string label_;
};

using Log = std::vector<std::string>;

TEST(Lifecycle, StartIsDeferredPastTheSpawnThatMadeIt) {
    Log log; // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& tmpl = scene.CreateTemplate("t");
    tmpl.AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty()) << "templates never run";

    scene.Spawn(tmpl);
    // Spawn has run these two hooks by the time it returns; Start is left to the next frame, so
    // the caller can still set up the copy first.
    EXPECT_EQ(log, (Log{"r.OnCreate", "r.OnActivated"}));
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"r.OnCreate", "r.OnActivated", "r.Start", "r.Update"}));
}

TEST(Lifecycle, ObjectMadeDuringUpdateStartsNextFrame) {
    Log log; // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& tmpl = scene.CreateTemplate("t");
    tmpl.AddComponent<Recorder>(&log, "b");
    SceneObject& spawner = scene.CreateObject("a");
    // Limits the callback to one spawn; without it every frame would add another copy and its
    // hooks to the log.
    bool spawned = false;
    // Setting the callback after AddComponent is early enough, as the first Update comes only with
    // a frame.
    spawner.AddComponent<Recorder>(&log, "a").onUpdate = [&](Recorder& self) {
        if (!spawned) {
            spawned = true;
            self.scene().Spawn(tmpl);
        }
    };
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"a.OnCreate", "a.OnActivated", "a.Start", "a.Update", "b.OnCreate",
                        "b.OnActivated"}));
    log.clear();
    scene.RunFrame(kFrame);
    // Pending starts run before the frame's updates, so b.Start precedes even a.Update, although a
    // is older.
    EXPECT_EQ(log, (Log{"b.Start", "a.Update", "b.Update"}));
}

TEST(Lifecycle, InactiveObjectsSleepUntilActivated) {
    Log log; // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(&log);
    scene.RunFrame(kFrame);
    EXPECT_TRUE(log.empty()) << "no OnCreate while the parent is inactive";
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActive());

    // The first activation runs the creation hook that was held back. The second brings only
    // OnActivated and Update, because OnCreate and Start happen once per component.
    parent.SetActive(true);
    scene.RunFrame(kFrame);
    parent.SetActive(false);
    scene.RunFrame(kFrame);
    parent.SetActive(true);
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"r.OnCreate", "r.OnActivated", "r.Start", "r.Update", "r.OnDeactivated",
                        "r.OnActivated", "r.Update"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    Log log; // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(&log);
    // The component was already created and activated when it was added, so disabling it yields
    // OnDeactivated before it has ever started. Start stays owed until a frame finds it enabled.
    r.SetEnabled(false);
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"r.OnCreate", "r.OnActivated", "r.OnDeactivated"}));
    r.SetEnabled(true);
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"r.OnCreate", "r.OnActivated", "r.OnDeactivated", "r.OnActivated",
                        "r.Start", "r.Update"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Log log; // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    // The child's recorder is added before the one on b, so it updates first. Destruction follows
    // the tree instead, with b's hooks before those of its child.
    scene.CreateObject("child", &b).AddComponent<Recorder>(&log, "c");
    b.AddComponent<Recorder>(&log, "b");
    scene.RunFrame(kFrame);
    log.clear();

    // Only marks b. Its hooks come after the last Update of the frame, so the updating components
    // do not lose an object midway.
    a.AddComponent<Recorder>(&log, "a").onUpdate = [&](Recorder& self) { self.scene().Destroy(b); };
    scene.RunFrame(kFrame); // a starts and destroys b in its first Update
    EXPECT_EQ(log,
              (Log{"a.OnCreate", "a.OnActivated", "a.Start", "c.Update", "b.Update", "a.Update",
                   "b.OnDeactivated", "b.OnDestroy", "c.OnDeactivated", "c.OnDestroy"}));
    EXPECT_EQ(scene.Find("b"), nullptr);
    EXPECT_EQ(scene.Find("child"), nullptr);
    EXPECT_NE(scene.Find("a"), nullptr);
}

TEST(Lifecycle, DestroyAfterDelayRunsOnScaledTime) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    // Watches the object without keeping it alive, and tests false once the object is gone; a
    // plain reference could not be checked after that.
    engine::ObjectRef ref = o.Ref();
    scene.Destroy(o, 1.0f);
    // Changed after the delay was set, yet it still counts: 119 frames at half speed are 0.992 s,
    // and the 120th completes the second.
    scene.time.SetTimeScale(0.5f);
    for (int i = 0; i < 119; ++i)
        scene.RunFrame(kFrame);
    EXPECT_TRUE(ref) << "half speed: 119 frames are under one scaled second";
    scene.RunFrame(kFrame);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyedComponentLeavesItsObject) {
    Log log; // outlives the scene, whose teardown still logs
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(&log);
    scene.RunFrame(kFrame);
    scene.Destroy(r);
    // The lookup stops finding the component at once, before the frame that finishes its removal.
    // The log also shows no further Update in that frame.
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"r.OnCreate", "r.OnActivated", "r.Start", "r.Update", "r.OnDeactivated",
                        "r.OnDestroy"}));
    EXPECT_TRUE(o.components().empty());
}

TEST(Lifecycle, DestroyNowAndDestroyQueuedTogetherAreSafe) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("p");
    SceneObject& child = scene.CreateObject("c", &parent);
    // The child is queued first and then freed early along with its parent, which leaves a queue
    // entry for an object that no longer exists.
    scene.Destroy(child);
    scene.DestroyNow(parent);
    // Already zero without running a frame, since DestroyNow takes the whole subtree immediately.
    EXPECT_EQ(scene.liveObjects(), 0u);
    scene.RunFrame(kFrame); // the queued child died with its parent: nothing to free twice
    EXPECT_TRUE(scene.roots().empty());
}

} // namespace
