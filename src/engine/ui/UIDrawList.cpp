/*
 * Flattens the UI trees of a scene into one list of items. Build walks the active objects of each
 * UI root and adds an item for each running Image or Text, and InDisabledControl climbs the
 * parents to set its disabled mark.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Whether the nearest button on the object or above it in its UI tree is switched off.
bool InDisabledControl(const SceneObject& object, const SceneObject& uiRoot) {
    // The nearest button alone decides, so an enabled one inside a disabled one is not marked. The
    // UI root's own object is not looked at.
    for (const SceneObject* o = &object; o && o != &uiRoot; o = o->parent())
        if (const Button* button = o->GetComponent<Button>())
            return !button->interactable();
    return false;
}

} // namespace

void UIDrawList::Build(const Scene& scene) {
    // Items hold raw component pointers, so they must not be used after a component is gone.
    items_.clear();
    UIRoot::ForEach(scene, [&](UIRoot& uiRoot) {
        const float k = uiRoot.scaleFactor();
        uiRoot.VisitActive([&](SceneObject& object) {
            for (const auto& c : object.components()) {
                if (!c->IsRunning())
                    continue;
                const auto* image = dynamic_cast<const Image*>(c.get());
                const auto* text = image ? nullptr : dynamic_cast<const Text*>(c.get());
                if (!image && !text)
                    continue;
                const Graphic* g = image ? static_cast<const Graphic*>(image) : text;
                items_.push_back({g, image, text, k, uiRoot.PlacementOf(object),
                                  InDisabledControl(object, uiRoot.sceneObject())});
            }
        });
    });
}

} // namespace engine
