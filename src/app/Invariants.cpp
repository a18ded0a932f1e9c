/*
 * Looks over a scene for states the game must never be in and reports the first one found as a
 * name with the values that show it. Check asks the hero, then the hub, then the scheduler, and
 * stops at the first answer. Counting doubled delayed calls works by cancelling on copies of the
 * scheduler, so the scene stays as it was. Watch runs Check from a frame hook and, on a broken
 * invariant, records it in the trace before it throws RunStop to end the run.
 */
#include "app/Invariants.h"

#include "app/FrameHooks.h"
#include "app/RunStop.h"
#include "app/Trace.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"

#include <algorithm>
#include <typeinfo>

namespace app {

namespace {

using Broken = std::optional<BrokenInvariant>;

// Null counts as not shown. The object's own flag is asked, so an inactive parent does not make a
// shown object count as hidden.
bool Shown(const engine::SceneObject* object) {
    return object && object->IsActiveSelf();
}

// The instance is global while the check is about one scene: a hub that is destroyed or belongs to
// another scene is treated as no hub.
const game::GameManager* HubOf(const engine::Scene& scene) {
    const game::GameManager* hub = game::GameManager::instance;
    return hub && !hub->destroyed() && &hub->scene() == &scene ? hub : nullptr;
}

Broken CheckHero(const game::PlayerManager& hero) {
    if (hero.nextPoint < 0)
        return BrokenInvariant{"nextPoint", {{"nextPoint", hero.nextPoint}}};
    // Each flag adds 0 or 1: spring and rocket together give 2 and break the rule, while none or
    // one passes.
    const int riding = int{hero.usingSpring} + int{hero.usingParachute} + int{hero.usingRocket};
    if (riding > 1)
        return BrokenInvariant{"onePowerUp",
                               {{"usingSpring", hero.usingSpring},
                                {"usingParachute", hero.usingParachute},
                                {"usingRocket", hero.usingRocket}}};
    // A hero without a parachute object skips this comparison, whatever usingParachute says; the
    // rocket below is treated alike.
    if (hero.parachute && Shown(hero.parachute) != hero.usingParachute)
        return BrokenInvariant{
            "parachute",
            {{"usingParachute", hero.usingParachute}, {"shown", Shown(hero.parachute)}}};
    if (hero.handRocket && Shown(hero.handRocket) != hero.usingRocket)
        return BrokenInvariant{
            "handRocket", {{"usingRocket", hero.usingRocket}, {"shown", Shown(hero.handRocket)}}};
    return std::nullopt;
}

Broken CheckHub(const game::GameManager& hub) {
    constexpr int kBonuses[] = {1, 5, 10, 20, 50, 100};
    if (std::find(std::begin(kBonuses), std::end(kBonuses), hub.bonusNow) == std::end(kBonuses))
        return BrokenInvariant{"bonusNow", {{"bonusNow", hub.bonusNow}}};
    if (const engine::SceneObject* panel = hub.panelItem) {
        // Made an array up front, so that a panel shown without icons is reported with [] and not
        // null.
        nlohmann::json icons = nlohmann::json::array();
        for (int i = 0; i < panel->childCount(); ++i)
            if (Shown(&panel->GetChild(i)))
                icons.push_back(panel->GetChild(i).name());
        // Both directions break the rule: a shown panel with no shown child, and a hidden panel
        // with a child whose own flag is still on.
        if (Shown(panel) != !icons.empty())
            return BrokenInvariant{"panelItem", {{"shown", Shown(panel)}, {"icons", icons}}};
    }
    if (hub.totalScore < 0)
        return BrokenInvariant{"totalScore", {{"totalScore", hub.totalScore}}};
    return std::nullopt;
}

// The scheduler tells how many calls are pending and whether a component has one of a name,
// not how many of a name. Cancelling on copies counts them and leaves the game's own untouched:
// first how many each component has, then, for one with two or more, how many of each of its
// operation names (delayed calls are named after operations).
class PendingCallProbe {
public:
    explicit PendingCallProbe(const engine::Scene& scene)
        : scene_(scene), byOwner_(scene.scheduler) {}

    Broken Run() {
        // Two calls of one name need at least two pending calls, so the walk over the scene and
        // its copies can be skipped.
        if (scene_.scheduler.pendingCalls() < 2)
            return std::nullopt;
        for (const auto& root : scene_.roots())
            if (Broken broken = Visit(*root))
                return broken;
        return std::nullopt;
    }

private:
    // Goes depth first and takes each visited component's calls out of byOwner_. Once at most one
    // call is left there, no remaining component can own two, and the other children are skipped.
    Broken Visit(const engine::SceneObject& object) {
        for (const auto& c : object.components())
            if (Broken broken = CheckOwner(*c))
                return broken;
        for (int i = 0; i < object.childCount() && byOwner_.pendingCalls() > 1; ++i)
            if (Broken broken = Visit(object.GetChild(i)))
                return broken;
        return std::nullopt;
    }

    // The drop in pendingCalls is the number cancelled. It must be given one of the copies, never
    // the scene's own scheduler.
    static std::size_t Cancelled(engine::Scheduler& scheduler, auto&& cancel) {
        const std::size_t before = scheduler.pendingCalls();
        cancel();
        return before - scheduler.pendingCalls();
    }

    Broken CheckOwner(const engine::Component& owner) {
        if (Cancelled(byOwner_, [&] { byOwner_.CancelAll(owner); }) < 2)
            return std::nullopt;
        // A fresh copy, since byOwner_ has just lost this owner's calls. With calls A, A and B,
        // cancelling A lowers the count by 2 and reports it.
        engine::Scheduler byName = scene_.scheduler;
        for (const std::string& name : scene_.operations().NamesOf(owner)) {
            const std::size_t count = Cancelled(byName, [&] { byName.Cancel(owner, name); });
            if (count > 1)
                return BrokenInvariant{
                    "onePendingCall",
                    {{"call", name}, {"count", count}, {"object", owner.sceneObject().Path()}}};
        }
        return std::nullopt;
    }

    const engine::Scene& scene_;
    engine::Scheduler byOwner_;
};

} // namespace

std::optional<BrokenInvariant> Invariants::Check(const engine::Scene& scene) {
    if (const game::GameManager* hub = HubOf(scene)) {
        // A missing or destroyed hero skips only the hero's checks; the hub's still run.
        if (hub->myPlayer && !hub->myPlayer->destroyed())
            if (Broken broken = CheckHero(*hub->myPlayer))
                return broken;
        if (Broken broken = CheckHub(*hub))
            return broken;
    }
    return PendingCallProbe(scene).Run();
}

void Invariants::Watch(engine::Scene& scene, Trace& trace) {
    // The hook keeps references, so the scene and the trace must live as long as it can be called.
    scene.System<FrameHooks>().Add([&scene, &trace] {
        const Broken broken = Check(scene);
        if (!broken)
            return;
        // A copy: the name is added for the trace line only, and the message below dumps the
        // values without it.
        nlohmann::json fields = broken->values;
        fields["name"] = broken->name;
        trace.Record("invariant", fields);
        throw RunStop("invariant", kBroken,
                      "invariant " + broken->name + " broken at frame " +
                          std::to_string(scene.time.frameCount()) + ": " + broken->values.dump());
    });
}

} // namespace app
