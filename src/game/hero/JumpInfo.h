#pragma once

namespace game {

// One kind of jump: how high it rises and how long the rise takes. The hero tells the kinds
// apart by which of its fields holds the record, never by the values, so two kinds with equal
// values still behave as themselves.
struct JumpInfo {
    JumpInfo() = default;
    JumpInfo(float distanceInput, float speedInput) : distance(distanceInput), speed(speedInput) {}

    float distance = 0; // world units
    float speed = 0;    // seconds: a duration, despite the name
};

} // namespace game
