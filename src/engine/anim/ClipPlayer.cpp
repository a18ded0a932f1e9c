#include "engine/anim/ClipPlayer.h"

#include "engine/anim/ClipPlayers.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Frames of 1/60 s summed in floats land a hair either side of a round time; a microsecond of
// slack makes an event at 0.5 s fire on frame 30, not 31.
constexpr double kSlack = 1e-6;

void SetLocalScale(Transform& t, AnimatedProperty property, float value) {
    Vec3 s = t.localScale();
    if (property == AnimatedProperty::ScaleX)
        s.x = value;
    else if (property == AnimatedProperty::ScaleY)
        s.y = value;
    else
        s = {value, value, value};
    // Unchanged transforms stay clean, so colliders of a resting pose are not synced again.
    if (!(s == t.localScale()))
        t.SetLocalScale(s);
}

void SetLocalRotation(Transform& t, float degrees) {
    if (t.localRotation() != degrees)
        t.SetLocalRotation(degrees);
}

void SetAlpha(const SceneObject& target, float alpha) {
    for (const auto& c : target.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !c->destroyed())
            g->color.a = alpha;
}

// Where in its cycle a looping playhead is. The same slack as the events: when an event at 0 has
// fired for a new cycle, the pose is at the start of that cycle too, not at the end of the last.
double CycleTime(double elapsed, double length) {
    const double cycle = std::floor((elapsed + kSlack) / length);
    return std::max(0.0, elapsed - cycle * length);
}

bool IsOffset(AnimatedProperty property) {
    return property == AnimatedProperty::OffsetX || property == AnimatedProperty::OffsetY;
}

} // namespace

ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other), defaultState(other.defaultState), states_(other.states_) {}

ClipPlayer::~ClipPlayer() {
    if (system_ && liveIndex_ != kNotLive)
        system_->Untrack(*this);
}

void ClipPlayer::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    for (State& s : states_)
        if (s.name == name) {
            s.clip = std::move(clip);
            return;
        }
    states_.push_back({name, std::move(clip)});
}

bool ClipPlayer::HasState(const std::string& name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const State& s) { return s.name == name; });
}

bool ClipPlayer::Play(const std::string& state) {
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](const State& s) { return s.name == state && s.clip; });
    if (it == states_.end())
        return false;
    clip_ = it->clip;
    current_ = it->name;
    elapsed_ = 0;
    ++generation_;
    playing_ = true;
    fresh_ = true;
    bound_ = false;
    if (EventLog& events = scene().events; events.Watches(sceneObject()))
        events.EmitFor(sceneObject(), "anim", {{"state", current_}});
    return true;
}

std::vector<std::string> ClipPlayer::UnansweredOperations() const {
    const auto& components = sceneObject().components();
    const Operations& operations = scene().operations();
    const auto answered = [&](const std::string& name) {
        return std::any_of(components.begin(), components.end(), [&](const auto& c) {
            return !c->destroyed() && operations.Find(*c, name) != nullptr;
        });
    };
    std::vector<std::string> names;
    for (const State& s : states_) {
        if (!s.clip)
            continue;
        for (const AnimationEvent& e : s.clip->events)
            if (!answered(e.operation) &&
                std::find(names.begin(), names.end(), e.operation) == names.end())
                names.push_back(e.operation);
    }
    return names;
}

float ClipPlayer::normalizedTime() const {
    if (!clip_)
        return 0;
    if (clip_->length <= 0)
        return playing_ ? 0.0f : 1.0f;
    return static_cast<float>(elapsed_ / clip_->length);
}

void ClipPlayer::OnActivated() {
    if (liveIndex_ == kNotLive)
        scene().System<ClipPlayers>().Track(*this);
    if (!defaultState.empty())
        Play(defaultState);
}

void ClipPlayer::OnDeactivated() {
    if (liveIndex_ != kNotLive)
        system_->Untrack(*this);
}

void ClipPlayer::Advance(float frameTime) {
    if (!playing_ || frameTime <= 0)
        return;
    // Held here: an event may give the state another clip, freeing the one being played.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const bool loops = clip->loop && clip->length > 0;
    // Right after Play the window includes its start, so events at 0 fire.
    const double from = fresh_ ? -1.0 : elapsed_;
    double to = elapsed_ + frameTime;
    if (!loops && to + kSlack >= clip->length) {
        to = clip->length;
        playing_ = false;
    }
    elapsed_ = to;
    fresh_ = false;
    if (!bound_)
        Bind(*clip);

    const ObjectRef self = sceneObject().Ref();
    const unsigned generation = generation_;
    if (!FireEvents(*clip, from, to, loops, self, generation))
        return;
    Pose(*clip, loops ? CycleTime(to, clip->length) : to, self, generation);
}

// Fires the events in (from, to] of the playhead, cycle by cycle for a looping clip, so a frame
// spanning the wrap fires the end of one cycle and then the start of the next. False when an
// event interrupted the update.
bool ClipPlayer::FireEvents(const AnimationClip& clip, double from, double to, bool loops,
                            const ObjectRef& self, unsigned generation) {
    if (clip.events.empty())
        return true;
    if (!loops)
        return FireCycle(clip, 0, from, to, self, generation);
    const double length = clip.length;
    const double first = std::max(0.0, std::floor((from + kSlack) / length));
    const double last = std::floor((to + kSlack) / length);
    for (double cycle = first; cycle <= last; ++cycle)
        if (!FireCycle(clip, cycle * length, from, to, self, generation))
            return false;
    return true;
}

bool ClipPlayer::FireCycle(const AnimationClip& clip, double start, double from, double to,
                           const ObjectRef& self, unsigned generation) {
    for (const AnimationEvent& e : clip.events) {
        const double at = start + e.time;
        if (at <= from + kSlack || at > to + kSlack)
            continue;
        // An unknown name calls nothing: content validation rejects it before the game runs.
        scene().operations().CallOn(sceneObject(), e.operation, e.arg);
        if (!self || Interrupted(generation))
            return false;
    }
    return true;
}

void ClipPlayer::Pose(const AnimationClip& clip, double time, const ObjectRef& self,
                      unsigned generation) {
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        SceneObject* target = bindings_[i].target.get();
        if (!target)
            continue;
        switch (track.property) {
        case AnimatedProperty::OffsetX:
        case AnimatedProperty::OffsetY:
            PoseOffset(*target, bindings_[i].rest,
                       track.property == AnimatedProperty::OffsetX ? 0 : 1, track.Sample(time));
            break;
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::Scale:
            SetLocalScale(target->transform(), track.property, track.Sample(time));
            break;
        case AnimatedProperty::Rotation:
            SetLocalRotation(target->transform(), track.Sample(time));
            break;
        case AnimatedProperty::Alpha:
            SetAlpha(*target, track.Sample(time));
            break;
        case AnimatedProperty::Active:
            target->SetActive(track.SampleStepped(time) >= 0.5f);
            if (!self || Interrupted(generation))
                return;
            break;
        }
    }
}

void ClipPlayer::PoseOffset(SceneObject& target, std::size_t rest, int axis, float offset) {
    Rest& r = rests_[rest];
    Transform& t = target.transform();
    Vec3 p = t.localPosition();
    if (!r.captured) {
        r.position = {p.x, p.y};
        r.captured = true;
    }
    const Vec3 before = p;
    (axis == 0 ? p.x : p.y) = (axis == 0 ? r.position.x : r.position.y) + offset;
    if (!(p == before))
        t.SetLocalPosition(p);
}

// Whether a hook run by the update (an event, or an activation's OnActivated/OnDeactivated) means
// the update must stop: the object went inactive, the clip player was disabled or a state was
// played. Callers first check that the object still exists, since this clip player dies with it.
bool ClipPlayer::Interrupted(unsigned generation) const {
    return generation != generation_ || !IsRunning();
}

void ClipPlayer::Bind(const AnimationClip& clip) {
    std::erase_if(rests_, [](const Rest& r) { return !r.target; });
    bindings_.assign(clip.tracks.size(), Binding{});
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        SceneObject* target = sceneObject().FindPath(clip.tracks[i].target);
        if (!target)
            continue;
        bindings_[i].target = target->Ref();
        if (IsOffset(clip.tracks[i].property))
            bindings_[i].rest = RestOf(*target);
    }
    bound_ = true;
}

std::size_t ClipPlayer::RestOf(SceneObject& target) {
    for (std::size_t i = 0; i < rests_.size(); ++i)
        if (rests_[i].target.get() == &target)
            return i;
    rests_.push_back({target.Ref(), {}, false});
    return rests_.size() - 1;
}

} // namespace engine
