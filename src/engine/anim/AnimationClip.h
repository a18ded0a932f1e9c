#pragma once

#include "engine/core/Operations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a track drives on its target.
enum class AnimatedProperty : std::uint8_t {
    OffsetX,  // added to the target's rest local x
    OffsetY,  // added to the target's rest local y
    ScaleX,   // local scale x
    ScaleY,   // local scale y
    Scale,    // local scale, every axis
    Rotation, // local z rotation in degrees, interpolated as given (0 to 360 is a whole turn)
    Alpha,    // color.a of every Graphic on the target
    Active,   // stepped: a key of 0.5 or more activates the target, below deactivates it
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

// One property of one object under the clip player, keyed in time order.
struct AnimationTrack {
    std::string target; // child path from the clip player's object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::OffsetX;
    std::vector<Keyframe> keys;

    // Linear between keys, held before the first and after the last; 0 without keys.
    float Sample(double time) const;
    // The value of the last key at or before the time (the first key before it).
    float SampleStepped(double time) const;
};

// Calls the operation of that name on the clip player's object when the playhead reaches time.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    OpArg arg;
};

// A clip as data. Keys and events are in time order, within [0, length]; ParseClip checks that.
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

} // namespace engine
