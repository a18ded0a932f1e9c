#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ClipPlayers;

// Plays one clip at a time, chosen by state name, on a single layer. The Clip players system
// advances it once a frame on scaled time, after the tweens; a disabled clip player or one on an
// inactive object stands still and resumes where it was.
//
// Each update moves the playhead, fires the events it passed, then poses the tracks at the new
// time. If an event or an active track deactivates the object, disables the clip player or plays a
// state, the rest of that update is dropped: a newly played state starts on the next update.
class ClipPlayer : public Component {
public:
    // Played from its start every time the clip player is enabled; empty plays nothing.
    std::string defaultState;

    ClipPlayer() = default;
    // A copy carries the states and the default state, not what the original is playing.
    ClipPlayer(const ClipPlayer& other);
    ~ClipPlayer() override;

    // Adds a state, or gives an existing one another clip.
    void AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    bool HasState(const std::string& name) const;

    // Plays the state's clip from its start, even if it is the current one. An unknown state
    // changes nothing and returns false; content validation is what catches bad names.
    bool Play(const std::string& state);

    // Event operations of the states' clips that no component of this object answers, once
    // each: what content validation reports, since at run time such an event calls nothing.
    std::vector<std::string> UnansweredOperations() const;

    // The state last played, or empty.
    const std::string& currentState() const { return current_; }
    // True from Play until a clip that does not loop reaches its end, where it holds its last
    // pose.
    bool isPlaying() const { return playing_; }
    // The playhead over the clip's length: 0 to 1 for a clip that does not loop, and on past 1
    // for a looping one (its integer value counts the cycles done).
    float normalizedTime() const;
    // Seconds played since the state started, on past its length for a looping clip.
    double stateTime() const { return elapsed_; }

    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class ClipPlayers;
    static constexpr std::size_t kNotLive = std::numeric_limits<std::size_t>::max();

    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    // A track's target, looked up once per play.
    struct Binding {
        ObjectRef target;
        std::size_t rest = 0; // into rests_, for offset tracks
    };
    // A target's local position before any offset, taken when it is first posed and kept across
    // plays, so that offsets never pile up and game code may place the object beforehand.
    struct Rest {
        ObjectRef target;
        Vec2 position;
        bool captured = false;
    };

    void Advance(float frameTime);
    bool FireEvents(const AnimationClip& clip, double from, double to, bool loops,
                    const ObjectRef& self, unsigned generation);
    bool FireCycle(const AnimationClip& clip, double start, double from, double to,
                   const ObjectRef& self, unsigned generation);
    void Pose(const AnimationClip& clip, double time, const ObjectRef& self, unsigned generation);
    void PoseOffset(SceneObject& target, std::size_t rest, int axis, float offset);
    bool Interrupted(unsigned generation) const;
    void Bind(const AnimationClip& clip);
    std::size_t RestOf(SceneObject& target);

    std::vector<State> states_;
    std::shared_ptr<const AnimationClip> clip_;
    std::string current_;
    std::vector<Binding> bindings_;
    std::vector<Rest> rests_;
    // Seconds since Play, in double so that whole frames add up exactly; not wrapped for loops.
    double elapsed_ = 0;
    // Grows on every Play, so an update can tell that an event started another state.
    unsigned generation_ = 0;
    bool playing_ = false;
    bool fresh_ = false; // nothing advanced since Play: events at 0 are still due
    bool bound_ = false;
    ClipPlayers* system_ = nullptr;
    std::size_t liveIndex_ = kNotLive;
};

} // namespace engine
