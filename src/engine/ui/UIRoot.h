#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIRoots.h"

namespace engine {

class UIRect;

// The root of a UI tree, laid out in reference pixels: a 640 x 960 portrait area. Positions in
// the tree are reference pixels in the UI root object's space: origin at the centre of the area,
// y up. The area is scaled uniformly to fit the screen, scale = min(screenW / 640,
// screenH / 960), and centred, so on a screen of another shape it touches two opposite edges
// and leaves equal margins at the other two. Elements anchored to an edge or a corner of the
// screen (UIRect::Anchor) move out into those margins; the safe area keeps them clear of a
// notch or a rounded corner on tall phones.
//
// UIRoots draw and take taps back to front by sortingOrder, then in the order they were
// enabled. A UI root's tree holds no other UI root.
class UIRoot : public Component {
public:
    static constexpr float kReferenceWidth = 640;
    static constexpr float kReferenceHeight = 960;

    // Where an element appears on screen: centre and size in pixels, rotation in degrees
    // counter-clockwise as seen on screen.
    struct Placement {
        Vec2 center{};
        Vec2 size{};
        float rotation = 0;
    };

    // Margins in reference pixels that anchored elements keep from the top and bottom edges
    // on screens at least `fromAspect` times as tall as wide (0: never).
    struct SafeArea {
        float fromAspect = 0;
        float top = 0;
        float bottom = 0;
    };

    int sortingOrder = 0;
    SafeArea safeArea;

    // Screen pixels per reference pixel.
    float scaleFactor() const;
    Vec2 ReferenceToScreenPoint(Vec2 reference) const;
    Vec2 ScreenToReferencePoint(Vec2 screen) const;

    // The whole screen in reference pixels: 640 x 960 on a screen of that shape, wider or
    // taller on others.
    Vec2 screenInReference() const;
    // How far the anchors of the element and of its ancestors in this tree move it from its
    // place in the area, in reference pixels.
    Vec2 AnchorShift(const SceneObject& element) const;
    // The rect's size as laid out, in reference pixels: the whole screen's for a Screen anchor.
    Vec2 LaidOutSize(const UIRect& rect) const;

    // The placement of an element of this UI root, from its transform and UIRect (size zero
    // without one).
    Placement PlacementOf(const SceneObject& element) const;
    // Whether a screen point falls in the element's UIRect (edges included). An element
    // without a rect, or scaled to nothing on an axis, contains no point.
    bool Contains(const SceneObject& element, Vec2 screen) const;
    // The same test for a point already in reference pixels, to map a pointer once per UI root.
    bool ContainsReferencePoint(const SceneObject& element, Vec2 reference) const;

    // Calls visit(SceneObject&) for every active object of the UI root tree, the UI root object
    // first, depth first, children in order: the order the UI draws in.
    template <class F> void VisitActive(F&& visit) const { Visit(sceneObject(), visit); }

    // Calls visit(UIRoot&) for each enabled UI root of an active object, back to front. The
    // visit must not enable or disable UI roots: it walks the registry's own list.
    template <class F> static void ForEach(const Scene& scene, F&& visit);

    void OnActivated() override;
    void OnDeactivated() override;

private:
    template <class F> static void Visit(SceneObject& object, F& visit) {
        if (!object.IsActive())
            return;
        visit(object);
        for (int i = 0; i < object.childCount(); ++i)
            Visit(object.GetChild(i), visit);
    }
    Vec2 screenSize() const;
    // The room an anchor has between the area's edges and the screen's: right, upper, left,
    // lower, each at least 0.
    struct Room {
        float right, upper, left, lower;
    };
    Room AnchorRoom() const;
};

template <class F> void UIRoot::ForEach(const Scene& scene, F&& visit) {
    UIRoots* uiRoots = scene.FindSystem<UIRoots>();
    if (!uiRoots)
        return;
    for (UIRoot* uiRoot : uiRoots->ordered())
        visit(*uiRoot);
}

} // namespace engine
