#include "engine/ui/UIRoot.h"

#include "engine/render/Screen.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float SafeRatio(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

void UIRoot::OnActivated() {
    scene().System<UIRoots>().Add(*this);
}

void UIRoot::OnDeactivated() {
    if (UIRoots* uiRoots = scene().FindSystem<UIRoots>())
        uiRoots->Remove(*this);
}

Vec2 UIRoot::screenSize() const {
    return Screen::SizeOf(scene());
}

float UIRoot::scaleFactor() const {
    const Vec2 s = screenSize();
    return std::min(s.x / kReferenceWidth, s.y / kReferenceHeight);
}

Vec2 UIRoot::ReferenceToScreenPoint(Vec2 reference) const {
    const Vec2 s = screenSize();
    const float k = scaleFactor();
    return {0.5f * s.x + reference.x * k, 0.5f * s.y - reference.y * k};
}

Vec2 UIRoot::ScreenToReferencePoint(Vec2 screen) const {
    const Vec2 s = screenSize();
    const float k = scaleFactor();
    return {(screen.x - 0.5f * s.x) / k, (0.5f * s.y - screen.y) / k};
}

UIRoot::Placement UIRoot::PlacementOf(const SceneObject& element) const {
    const Transform& ct = transform();
    const Transform& et = element.transform();
    const Vec3 local = ct.InverseTransformPoint(et.position());
    const Vec3 cs = ct.lossyScale(), es = et.lossyScale();
    Placement p;
    p.center = ReferenceToScreenPoint({local.x, local.y});
    p.rotation = et.rotation() - ct.rotation();
    if (const UIRect* rect = element.GetComponent<UIRect>()) {
        const float k = scaleFactor();
        p.size = {rect->width * std::fabs(SafeRatio(es.x, cs.x)) * k,
                  rect->height * std::fabs(SafeRatio(es.y, cs.y)) * k};
    }
    return p;
}

bool UIRoot::Contains(const SceneObject& element, Vec2 screen) const {
    return ContainsReferencePoint(element, ScreenToReferencePoint(screen));
}

bool UIRoot::ContainsReferencePoint(const SceneObject& element, Vec2 reference) const {
    const UIRect* rect = element.GetComponent<UIRect>();
    if (!rect)
        return false;
    const Transform& et = element.transform();
    const Vec3 scale = et.lossyScale();
    // The inverse of a collapsed axis maps every point to the centre: such an element has no
    // area, however large its rect.
    if (scale.x == 0.0f || scale.y == 0.0f)
        return false;
    const Vec3 world = transform().TransformPoint({reference.x, reference.y, 0});
    const Vec3 local = et.InverseTransformPoint(world);
    return std::fabs(local.x) <= 0.5f * rect->width && std::fabs(local.y) <= 0.5f * rect->height;
}

} // namespace engine
