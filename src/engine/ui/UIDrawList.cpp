#include "engine/ui/UIDrawList.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void UIDrawList::Build(const Scene& scene) {
    items_.clear();
    Canvas::ForEach(scene, [&](Canvas& canvas) {
        const float k = canvas.scaleFactor();
        canvas.VisitActive([&](GameObject& object) {
            for (const auto& c : object.components()) {
                if (!c->isActiveAndEnabled())
                    continue;
                const auto* image = dynamic_cast<const Image*>(c.get());
                const auto* text = image ? nullptr : dynamic_cast<const Text*>(c.get());
                if (!image && !text)
                    continue;
                const Graphic* g = image ? static_cast<const Graphic*>(image) : text;
                items_.push_back({g, image, text, k, canvas.PlacementOf(object)});
            }
        });
    });
}

} // namespace engine
