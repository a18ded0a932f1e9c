/*
 * Converts between a UI tree's reference pixels and screen pixels, places elements on screen and
 * tests points against them. Both conversions use the same scale about the screen's centre and
 * flip y, which grows downwards on screen. Anchors never alter a transform: AnchorShift is worked
 * out on each query, added to the position in PlacementOf and taken off the point in
 * ContainsReferencePoint. The two must stay in step, or taps miss what is drawn.
 */
#include "engine/ui/UIRoot.h"

#include "engine/render/Screen.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// A zero divisor gives 0, so a screen of no size or a collapsed scale yields an empty size instead
// of infinity or NaN.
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
    // On a 1080 x 1920 screen the scale is min(1.6875, 2) = 1.6875, so reference (0, 480) lands at
    // (540, 960 - 810) = (540, 150).
    return {0.5f * s.x + reference.x * k, 0.5f * s.y - reference.y * k};
}

Vec2 UIRoot::ScreenToReferencePoint(Vec2 screen) const {
    const Vec2 s = screenSize();
    const float k = scaleFactor();
    return {(screen.x - 0.5f * s.x) / k, (0.5f * s.y - screen.y) / k};
}

Vec2 UIRoot::screenInReference() const {
    const Vec2 s = screenSize();
    const float k = scaleFactor();
    return {SafeRatio(s.x, k), SafeRatio(s.y, k)};
}

UIRoot::Room UIRoot::AnchorRoom() const {
    const Vec2 screen = screenInReference();
    const Vec2 half{0.5f * screen.x, 0.5f * screen.y};
    const Vec2 s = screenSize();
    const bool tall = safeArea.fromAspect > 0 && s.y >= safeArea.fromAspect * s.x;
    const float top = tall ? safeArea.top : 0, bottom = tall ? safeArea.bottom : 0;
    const float x = std::max(0.0f, half.x - 0.5f * kReferenceWidth);
    const float y = half.y - 0.5f * kReferenceHeight;
    // The clamp keeps a margin larger than the free room from pulling elements into the area: with
    // 89 free above, a top margin of 30 leaves 59 and one of 100 leaves 0.
    return {x, std::max(0.0f, y - top), x, std::max(0.0f, y - bottom)};
}

Vec2 UIRoot::AnchorShift(const SceneObject& element) const {
    Vec2 shift{};
    std::optional<Room> room; // worked out at the first anchor: most elements have none
    // Shifts add up along the parents, so an anchored child of an anchored parent moves by both.
    // The walk stops before the UI root's own object.
    for (const SceneObject* o = &element; o && o != &sceneObject(); o = o->parent()) {
        const UIRect* rect = o->GetComponent<UIRect>();
        if (!rect || rect->anchor == UIRect::Anchor::Area)
            continue;
        if (!room)
            room = AnchorRoom();
        const Vec2 sides = AnchorSides(rect->anchor);
        shift.x += sides.x * (sides.x > 0 ? room->right : room->left);
        shift.y += sides.y * (sides.y > 0 ? room->upper : room->lower);
    }
    return shift;
}

Vec2 UIRoot::LaidOutSize(const UIRect& rect) const {
    return rect.anchor == UIRect::Anchor::Screen ? screenInReference() : rect.size();
}

UIRoot::Placement UIRoot::PlacementOf(const SceneObject& element) const {
    const Transform& ct = transform();
    const Transform& et = element.transform();
    const Vec3 local = ct.InverseTransformPoint(et.position());
    const Vec3 cs = ct.lossyScale(), es = et.lossyScale();
    const Vec2 shift = AnchorShift(element);
    Placement p;
    p.center = ReferenceToScreenPoint({local.x + shift.x, local.y + shift.y});
    p.rotation = et.rotation() - ct.rotation();
    if (const UIRect* rect = element.GetComponent<UIRect>()) {
        const float k = scaleFactor();
        const Vec2 size = LaidOutSize(*rect);
        // The element's scale counts relative to the UI root's, and fabs keeps a mirrored
        // element's size positive.
        p.size = {size.x * std::fabs(SafeRatio(es.x, cs.x)) * k,
                  size.y * std::fabs(SafeRatio(es.y, cs.y)) * k};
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
    const Vec2 shift = AnchorShift(element);
    // The point moves back by the shift instead of the element moving forward. The element's
    // inverse transform then undoes its rotation and scale, so the size compared below is the
    // unscaled one.
    const Vec3 world =
        transform().TransformPoint({reference.x - shift.x, reference.y - shift.y, 0});
    const Vec3 local = et.InverseTransformPoint(world);
    const Vec2 size = LaidOutSize(*rect);
    return std::fabs(local.x) <= 0.5f * size.x && std::fabs(local.y) <= 0.5f * size.y;
}

} // namespace engine
