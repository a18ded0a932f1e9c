/*
 * Keeps delayed calls and timed routines in two unsorted lists and runs the entries that are due
 * at the time passed in. Callbacks may add or remove entries, so neither pass holds an iterator
 * across one: calls are searched afresh each round, routines are found again by id. Sequence
 * numbers and ids only grow, which orders ties and separates old calls from new.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Absorbs rounding, so a clock that lands a hair short of a due time does not run the entry a
// frame late.
constexpr double kEpsilon = 1e-9;
}

// A repeated owner and name adds a second call beside the first; Cancel removes both.
void Scheduler::CallLater(Component& owner, const std::string& name, double due,
                          std::function<void()> fn) {
    calls_.push_back({&owner, name, due, nextSeq_++, std::move(fn)});
}

void Scheduler::Cancel(const Component& owner, const std::string& name) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

void Scheduler::CancelAll(const Component& owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner; });
}

bool Scheduler::IsCallPending(const Component& owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

void Scheduler::RunDueCalls(double now) {
    // Each round takes the earliest due call made before this pass began, so a call may cancel
    // or re-arm any other, including ones due in this same frame.
    const unsigned long long madeBefore = nextSeq_;
    for (;;) {
        auto best = calls_.end();
        // With now at 1.0, calls due at 1.0 (seq 1) and 0.5 (seq 2) run as seq 2, then seq 1.
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->seq >= madeBefore || it->due > now + kEpsilon)
                continue;
            if (best == calls_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == calls_.end())
            return;
        // Moved out and erased before it runs, because fn may change calls_ and invalidate best.
        std::function<void()> fn = std::move(best->fn);
        calls_.erase(best);
        fn();
    }
}

RoutineId Scheduler::StartRoutine(Component& owner, double wakeAt,
                                  std::function<std::optional<float>()> step) {
    const RoutineId id = nextRoutine_++;
    routines_.push_back({&owner, id, wakeAt, std::move(step)});
    return id;
}

void Scheduler::StopRoutine(RoutineId id) {
    std::erase_if(routines_, [&](const Routine& r) { return r.id == id; });
}

void Scheduler::StopRoutines(const Component& owner) {
    std::erase_if(routines_, [&](const Routine& r) { return r.owner == &owner; });
}

void Scheduler::RunDueRoutines(double now) {
    std::vector<RoutineId> due;
    for (const Routine& r : routines_)
        if (r.wakeAt <= now + kEpsilon)
            due.push_back(r.id);
    // Looked up again each time: a step may stop or start any routine.
    for (RoutineId id : due) {
        auto find = [&] {
            return std::find_if(routines_.begin(), routines_.end(),
                                [&](const Routine& x) { return x.id == id; });
        };
        auto it = find();
        if (it == routines_.end())
            continue;
        // Copied, since the step may stop its own routine or make routines_ reallocate while it
        // runs.
        auto step = it->step;
        const std::optional<float> next = step();
        it = find();
        if (it == routines_.end())
            continue;
        // Zero or a negative wait means the next pass, as this pass's list is already fixed.
        if (next)
            it->wakeAt = now + std::max(0.0f, *next);
        else
            routines_.erase(it);
    }
}

void Scheduler::Forget(const Component& owner) {
    CancelAll(owner);
    StopRoutines(owner);
}

} // namespace engine
