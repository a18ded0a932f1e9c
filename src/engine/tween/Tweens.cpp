/*
 * Steps timed changes of transform properties and floats. The factories fill an Entry and pass it
 * to Start, which stores it and returns a handle naming a slot and generation; Resolve leads from
 * the handle back to the entry. Step runs Advance on the live entries, which moves time on, turns
 * cycles over and calls Apply or Complete. Setters and completions may start or kill tweens
 * meanwhile: new entries wait in pending_, killed ones are only marked, and Compact settles both
 * after the loop.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Frames of 1/60 s summed in floats land a hair either side of a round duration; a microsecond
// of slack makes a 0.5 s tween end on frame 30, not 31.
constexpr double kSlack = 1e-6;
} // namespace

// Handles hold this token weakly. It expires with the system, and a default handle has none, so
// Resolve can tell before it touches owner_.
Tweens::Tweens(Scene& /*scene*/) : alive_(std::make_shared<char>()) {}

Tweens::~Tweens() = default;

Tween Tweens::Move(SceneObject& target, Vec3 to, float duration) {
    return StartProperty(target, Property::Position, to, duration);
}
Tween Tweens::MoveX(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::PositionX, {to, 0, 0}, duration);
}
Tween Tweens::MoveY(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::PositionY, {to, 0, 0}, duration);
}
Tween Tweens::MoveZ(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::PositionZ, {to, 0, 0}, duration);
}
Tween Tweens::Rotate(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::Rotation, {to, 0, 0}, duration);
}
Tween Tweens::LocalRotate(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::LocalRotation, {to, 0, 0}, duration);
}
Tween Tweens::ScaleX(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::ScaleX, {to, 0, 0}, duration);
}
Tween Tweens::ScaleY(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::ScaleY, {to, 0, 0}, duration);
}
Tween Tweens::ScaleZ(SceneObject& target, float to, float duration) {
    return StartProperty(target, Property::ScaleZ, {to, 0, 0}, duration);
}

// Without an owner targeted stays false, so the tween skips the liveness check and KillAll passes
// it over.
Tween Tweens::Float(SceneObject* owner, float from, float to, float duration,
                    std::function<void(float)> setter) {
    Entry e;
    e.property = Property::Value;
    e.targeted = owner != nullptr;
    if (owner)
        e.target = owner->Ref();
    e.duration = duration;
    e.from = {from, 0, 0};
    e.to = {to, 0, 0};
    e.change = e.to - e.from;
    e.setter = std::move(setter);
    return Start(std::move(e));
}

Tween Tweens::Float(SceneObject* owner, const std::function<float()>& getter, float to,
                    float duration, std::function<void(float)> setter) {
    return Float(owner, getter ? getter() : 0.0f, to, duration, std::move(setter));
}

Tween Tweens::StartProperty(SceneObject& target, Property property, Vec3 to, float duration) {
    Entry e;
    e.property = property;
    e.targeted = true;
    e.target = target.Ref();
    e.duration = duration;
    e.from = Read(target, property);
    e.to = to;
    e.change = to - e.from;
    // From 350 to 10 the plain difference is -340, which wraps to +20: the tween climbs towards
    // 370 and then lands on 10, the same angle.
    if (IsRotation(property))
        e.change.x = WrapAngle(to.x - e.from.x);
    return Start(std::move(e));
}

// Takes the last freed slot if there is one, so slots_ grows only to the largest number of tweens
// alive at once.
Tween Tweens::Start(Entry entry) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    entry.slot = slot;
    // Pushing to live_ during a step could reallocate it under the entry whose callback is
    // running.
    std::vector<Entry>& list = stepping_ ? pending_ : live_;
    slots_[slot].index = static_cast<std::uint32_t>(list.size());
    slots_[slot].pending = stepping_;
    list.push_back(std::move(entry));
    ++liveCount_;
    return Tween(*this, alive_, slot, slots_[slot].generation);
}

Tweens::Entry* Tweens::Resolve(const Tween& handle) {
    if (handle.alive_.expired())
        return nullptr;
    return handle.owner_->Find(handle.slot_, handle.generation_);
}

Tweens::Entry* Tweens::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size() || slots_[slot].generation != generation)
        return nullptr;
    const Slot& s = slots_[slot];
    return s.pending ? &pending_[s.index] : &live_[s.index];
}

void Tweens::Kill(Entry& entry) {
    // A second pass would free the slot twice, and two tweens would then share it.
    if (entry.dead)
        return;
    // The entry itself stays until the next compaction: its setter may be the caller.
    entry.dead = true;
    // Handles made at generation 0 stop matching once it is 1, even when a new tween takes the
    // slot. That can happen at once, while the dead entry still names the slot.
    ++slots_[entry.slot].generation;
    freeSlots_.push_back(entry.slot);
    --liveCount_;
}

int Tweens::KillAll(SceneObject& target) {
    int killed = 0;
    // Both lists, because a tween made earlier in this step is still pending. Kill only marks
    // entries, so a callback may call this during a step.
    for (auto* list : {&live_, &pending_})
        for (Entry& e : *list)
            if (!e.dead && e.targeted && e.target.get() == &target) {
                Kill(e);
                ++killed;
            }
    return killed;
}

void Tweens::Step(Scene& /*scene*/, float frameTime) {
    stepping_ = true;
    const std::size_t count = live_.size();
    // The dead flag is read at each turn, as the callback of an earlier tween may have killed a
    // later one.
    for (std::size_t i = 0; i < count; ++i)
        if (!live_[i].dead)
            Advance(i, frameTime);
    stepping_ = false;
    Compact();
}

void Tweens::Advance(std::size_t index, double frameTime) {
    Entry& e = live_[index];
    // Comes before the time check, so tweens of a destroyed target go even while time stands
    // still.
    if (e.targeted && !Alive(e)) {
        Kill(e);
        return;
    }
    // Without scaled time nothing moves or completes, not even a zero-length tween.
    if (frameTime <= 0)
        return;
    if (e.duration <= 0) {
        Complete(index);
        return;
    }
    e.elapsed += frameTime;
    // A long frame can finish several cycles: 1.2 s into a 0.5 s tween of three loops, elapsed
    // becomes 0.7, then 0.2, with cycle at 2.
    while (e.elapsed + kSlack >= e.duration) {
        if (e.loops > 0 && e.cycle + 1 >= e.loops) {
            Complete(index);
            return;
        }
        // The slack can end a cycle a hair early, which would leave elapsed below zero.
        e.elapsed = std::max(0.0, e.elapsed - e.duration);
        NextCycle(e);
    }
    Apply(e, Value(e, Eased(e)));
}

void Tweens::NextCycle(Entry& e) const {
    // Endless tweens only need the parity of the cycle, and must not overflow it.
    e.cycle = e.loops < 0 ? e.cycle ^ 1 : e.cycle + 1;
    if (e.loopType != LoopType::Incremental)
        return;
    // The change itself stays as it was: 0 to 10 is followed by 10 to 20.
    e.from = e.to;
    e.to = e.to + e.change;
    if (IsRotation(e.property)) {
        // An endless spin keeps its angles small so they never lose precision.
        const float turns = e.from.x - WrapAngle(e.from.x);
        // Both ends shift by the same whole turns, so the motion is unchanged: 270 to 360 becomes
        // -90 to 0.
        e.from.x -= turns;
        e.to.x -= turns;
    }
}

void Tweens::Complete(std::size_t index) {
    Entry& e = live_[index];
    Apply(e, Backwards(e) ? e.from : e.to);
    if (e.dead)
        return; // its own setter killed it
    // Taken out, and the tween killed, before the call: the completion finds its own handle
    // inactive and may start a follow-up tween in the freed slot.
    std::function<void()> done = std::move(e.onComplete);
    Kill(e);
    if (done)
        done();
}

void Tweens::Apply(Entry& e, Vec3 value) const {
    if (e.property == Property::Value) {
        if (e.setter)
            e.setter(value.x);
        return;
    }
    // Advance has checked Alive just before, so the target is there.
    engine::Transform& t = e.target.get()->transform();
    switch (e.property) {
    case Property::Position:
        t.SetPosition(value);
        break;
    case Property::PositionX:
        // The other axes are read now, not at the start, so that MoveX and MoveY can run together
        // on one object.
        t.SetPosition({value.x, t.position().y, t.position().z});
        break;
    case Property::PositionY:
        t.SetPosition({t.position().x, value.x, t.position().z});
        break;
    case Property::PositionZ:
        t.SetPosition({t.position().x, t.position().y, value.x});
        break;
    case Property::Rotation:
        t.SetRotation(value.x);
        break;
    case Property::LocalRotation:
        t.SetLocalRotation(value.x);
        break;
    case Property::ScaleX:
        t.SetLocalScale({value.x, t.localScale().y, t.localScale().z});
        break;
    case Property::ScaleY:
        t.SetLocalScale({t.localScale().x, value.x, t.localScale().z});
        break;
    case Property::ScaleZ:
        t.SetLocalScale({t.localScale().x, t.localScale().y, value.x});
        break;
    case Property::Value:
        break;
    }
}

void Tweens::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        // The slot of a dead entry may already belong to a new tween, so its index must not be
        // written here.
        if (live_[i].dead)
            continue;
        if (i != kept)
            live_[kept] = std::move(live_[i]);
        slots_[live_[kept].slot].index = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(kept), live_.end());
    for (Entry& e : pending_) {
        if (e.dead)
            continue;
        slots_[e.slot].index = static_cast<std::uint32_t>(live_.size());
        slots_[e.slot].pending = false;
        live_.push_back(std::move(e));
    }
    pending_.clear();
}

Vec3 Tweens::Read(const SceneObject& target, Property property) {
    const engine::Transform& t = target.transform();
    switch (property) {
    case Property::Position:
        return t.position();
    case Property::PositionX:
        return {t.position().x, 0, 0};
    case Property::PositionY:
        return {t.position().y, 0, 0};
    case Property::PositionZ:
        return {t.position().z, 0, 0};
    case Property::Rotation:
        return {t.rotation(), 0, 0};
    case Property::LocalRotation:
        return {t.localRotation(), 0, 0};
    case Property::ScaleX:
        return {t.localScale().x, 0, 0};
    case Property::ScaleY:
        return {t.localScale().y, 0, 0};
    case Property::ScaleZ:
        return {t.localScale().z, 0, 0};
    case Property::Value:
        break;
    }
    return {};
}

bool Tweens::IsRotation(Property property) {
    return property == Property::Rotation || property == Property::LocalRotation;
}

bool Tweens::Backwards(const Entry& e) {
    return e.loopType == LoopType::Yoyo && e.cycle % 2 == 1;
}

float Tweens::Eased(const Entry& e) {
    const float progress = static_cast<float>(e.elapsed / e.duration);
    // Going back runs the same curve in reverse: InQuad at progress 0.25 gives 0.75 squared,
    // 0.5625.
    return Evaluate(e.ease, Backwards(e) ? 1.0f - progress : progress);
}

Vec3 Tweens::Value(const Entry& e, float eased) {
    // Landing on the end value itself, not on from + change, keeps a finished tween exact.
    return eased >= 1.0f ? e.to : e.from + e.change * eased;
}

bool Tweens::Alive(const Entry& e) {
    const SceneObject* o = e.target.get();
    return o && !o->destroyed();
}

} // namespace engine
