/*
 * Samples a track by binary search, which relies on keys being in ascending time order. Both
 * samplers share that search and differ only in blending towards the next key or holding the last
 * one.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

namespace {

// The first key after the time; keys at the same time resolve to the later one.
std::vector<Keyframe>::const_iterator After(const std::vector<Keyframe>& keys, double time) {
    return std::upper_bound(keys.begin(), keys.end(), time,
                            [](double t, const Keyframe& k) { return t < k.time; });
}

} // namespace

float AnimationTrack::Sample(double time) const {
    if (keys.empty())
        return 0;
    const auto next = After(keys, time);
    if (next == keys.begin())
        return keys.front().value;
    if (next == keys.end())
        return keys.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Here a.time <= time < b.time, so the divisor is above 0 even when keys share a time. Keys at
    // 1 and 3 sampled at 1.5 give t = 0.25.
    const double t = (time - a.time) / (static_cast<double>(b.time) - a.time);
    return Lerp(a.value, b.value, static_cast<float>(t));
}

float AnimationTrack::SampleStepped(double time) const {
    if (keys.empty())
        return 0;
    const auto next = After(keys, time);
    return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

} // namespace engine
