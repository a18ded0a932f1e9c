#pragma once

#include "engine/ui/UIRoot.h"

#include <vector>

namespace engine {

class Graphic;
class Image;
class Scene;
class Text;

// The UI to draw this frame, back to front: every enabled Image and Text on the active objects
// of the enabled UI roots, UI roots back to front (UIRoot::ForEach), each tree depth first with
// parents before children (UIRoot::VisitActive), with its placement in screen pixels. The UI draws
// over the sprites of the DrawList. Parts of controls that are not interactable are marked.
class UIDrawList {
public:
    struct Item {
        // Exactly one of image and text is set; graphic is that one.
        const Graphic* graphic = nullptr;
        const Image* image = nullptr;
        const Text* text = nullptr;
        // Screen pixels per reference pixel of the UI root, to scale font sizes.
        float scaleFactor = 1;
        UIRoot::Placement placement;
        // A part of a control that cannot be pressed now (its button, on it or above it, is
        // not interactable): drawn greyed, so that it does not look like one that can.
        bool disabled = false;
    };

    void Build(const Scene& scene);
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

} // namespace engine
