#include "game/scoring/FollowStack.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Two z rotations blended as unit rotations are: the halves of the angles as points on the unit
// circle, the nearer pair taken, blended linearly and read back as an angle. The figure turns
// the short way round whatever the two angles' windings.
float BlendRotation(float from, float to, float t) {
    const float a = from * kDegreesToRadians * 0.5f;
    const float b = to * kDegreesToRadians * 0.5f;
    float bc = std::cos(b);
    float bs = std::sin(b);
    const float ac = std::cos(a);
    const float as = std::sin(a);
    if (ac * bc + as * bs < 0) {
        bc = -bc;
        bs = -bs;
    }
    const float c = ac + (bc - ac) * t;
    const float s = as + (bs - as) * t;
    if (c == 0 && s == 0)
        return to;
    return 2.0f * std::atan2(s, c) / kDegreesToRadians;
}

} // namespace

float FollowStack::Step(float frameTime) const {
    return std::clamp(timeFollow * frameTime, 0.0f, 1.0f);
}

void FollowStack::Update() {
    if (!pointFollow)
        return;
    const float t = Step(scene().time.frameTime());
    engine::Transform& self = transform();
    const engine::Transform& target = pointFollow->transform();
    const engine::Vec3 from = self.position();
    const engine::Vec3 to = target.position();
    self.SetPosition(from + (to - from) * t);
    self.SetRotation(BlendRotation(self.rotation(), target.rotation(), t));
}

} // namespace game
