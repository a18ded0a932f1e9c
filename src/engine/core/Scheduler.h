#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Component;
using RoutineId = unsigned long long;

// Delayed calls by name (scaled game clock) and timed routines (unscaled real clock) of the
// components of one scene. Calls that come due in the same frame run in the order they fall
// due, ties in the order they were made; calls made while running wait for the next frame.
class Scheduler {
public:
    void CallLater(Component& owner, const std::string& name, double due, std::function<void()> fn);
    void Cancel(const Component& owner, const std::string& name);
    void CancelAll(const Component& owner);
    bool IsCallPending(const Component& owner, const std::string& name) const;
    std::size_t pendingCalls() const { return calls_.size(); }
    void RunDueCalls(double now);

    RoutineId StartRoutine(Component& owner, double wakeAt,
                           std::function<std::optional<float>()> step);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    std::size_t liveRoutines() const { return routines_.size(); }
    void RunDueRoutines(double now);

    // Forgets everything a destroyed component had pending.
    void Forget(const Component& owner);

private:
    struct Call {
        Component* owner;
        std::string name;
        double due;
        unsigned long long seq;
        std::function<void()> fn;
    };
    struct Routine {
        Component* owner;
        RoutineId id;
        double wakeAt;
        std::function<std::optional<float>()> step;
    };
    std::vector<Call> calls_;
    std::vector<Routine> routines_;
    unsigned long long nextSeq_ = 1;
    RoutineId nextRoutine_ = 1;
};

} // namespace engine
