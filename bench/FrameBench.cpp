// One whole headless frame of a busy scene: fixed steps with trigger contacts, Update,
// delayed calls, tweens and clip players, at the sizes a long level reaches.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kObjects = 1000;
constexpr int kColliders = 300;
constexpr int kMovingColliders = 20;
constexpr int kTweens = 200;
constexpr int kDelayedCalls = 50;
constexpr int kClipPlayers = 20;

// Sweeps its object across a row of pickups, as the steered hero does.
class Sweeper : public Component {
public:
    float phase = 0;
    int contacts = 0;
    void Update() override {
        phase += scene().time.frameTime();
        auto p = transform().position();
        // The sine keeps x between -4 and 4, within the grid's columns at -4.5 to 4.5, so the
        // object keeps crossing its neighbours' colliders; y is read back so that the row stays.
        transform().SetPosition({std::sin(phase) * 4.0f, p.y, 0});
    }
    void OnContactBegin(Collider&) override { ++contacts; }
};

// Keeps one long delayed call pending, re-armed whenever it fires.
class Timer : public Component {
public:
    float delay = 1;
    void Start() override { Arm(); }
    void Arm() {
        // Each firing schedules the next through the same method, so once Start has run the number
        // of pending calls stays level instead of draining.
        CallLater("Ring", delay, [this] { Arm(); });
    }
};

class Blinker : public Component {
public:
    int blinks = 0;
    void Blink() { ++blinks; }
};

std::shared_ptr<const AnimationClip> PulseClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->length = 0.5f;
    clip->loop = true;
    // The first and last keys are both 1, so the scale meets itself where the clip loops; the peak
    // of 1.2 falls at 0.25, the time of the Blink event.
    clip->tracks.push_back({"", AnimatedProperty::Scale, {{0, 1}, {0.25f, 1.2f}, {0.5f, 1}}});
    clip->tracks.push_back({"", AnimatedProperty::OffsetY, {{0, 0}, {0.5f, 0.3f}}});
    clip->events.push_back({0.25f, "Blink", {}});
    return clip;
}

void BuildScene(Scene& scene) {
    // The clip's event carries only the name "Blink"; this entry ties it to Blinker::Blink, which
    // is why objects with a ClipPlayer also get a Blinker.
    scene.operations().Add<Blinker>("Blink", &Blinker::Blink);
    auto clip = PulseClip();
    Tweens& tweens = scene.System<Tweens>();
    SceneObject& level = scene.CreateObject("level");
    // The index ranges are kept apart: colliders on 0-299, timers on 400-449, clip players on
    // 500-519, tweens on 800-999. Sweepers are the exception, sitting on colliders 0-19.
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& o = scene.CreateObject(std::to_string(i), &level);
        const float row = static_cast<float>(i / 10);
        // Ten to a row: object 23 is in row 2, column 3, so it lands at x -1.5, y 3.
        o.transform().SetLocalPosition({static_cast<float>(i % 10) - 4.5f, row * 1.5f, 0});
        if (i < kColliders) {
            if (i % 2)
                o.AddComponent<BoxCollider>(Vec2{0.8f, 0.8f});
            else
                o.AddComponent<CircleCollider>().radius = 0.4f;
        }
        if (i < kMovingColliders) {
            o.AddComponent<Sweeper>().phase = static_cast<float>(i);
            // Needs the collider added above, so kMovingColliders must not exceed kColliders.
            o.GetComponent<Collider>()->SetDynamic(true);
        }
        if (i >= kObjects - kTweens) {
            const float y = o.transform().position().y;
            if (i % 2)
                tweens.MoveY(o, y + 1, 1.0f).SetLoops(-1, LoopType::Yoyo);
            else
                tweens.LocalRotate(o, 180, 1.0f)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental);
        }
        // Delays run from 0.5 to 0.99, spread so that the calls do not all come due in one frame.
        if (i >= 400 && i < 400 + kDelayedCalls)
            o.AddComponent<Timer>().delay = 0.5f + 0.01f * static_cast<float>(i - 400);
        if (i >= 500 && i < 500 + kClipPlayers) {
            o.AddComponent<Blinker>();
            auto& clipPlayer = o.AddComponent<ClipPlayer>();
            clipPlayer.AddState("Pulse", clip);
            clipPlayer.Play("Pulse");
        }
    }
    for (int i = 0; i < 60; ++i) // settle: Start, first contacts, allocations that stay
        scene.RunFrame(kFrame);
}

void BM_WholeHeadlessFrame(benchmark::State& state) {
    Scene scene;
    BuildScene(scene);
    for (auto _ : state)
        scene.RunFrame(kFrame);
    state.counters["objects"] = static_cast<double>(scene.liveObjects());
    state.counters["tweens"] = static_cast<double>(scene.System<Tweens>().liveCount());
    state.counters["calls"] = static_cast<double>(scene.scheduler.pendingCalls());
    // The contact counts include those from the settling frames and build up over the iterations,
    // so they compare only between runs of equal length.
    int contacts = 0;
    for (int i = 0; i < kMovingColliders; ++i)
        contacts += scene.Find(std::to_string(i))->GetComponent<Sweeper>()->contacts;
    state.counters["contacts"] = static_cast<double>(contacts);
}
BENCHMARK(BM_WholeHeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
