#include "engine/render/DrawList.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"

#include <algorithm>

namespace engine {

void DrawList::Build(const Scene& scene) {
    Collect(scene, nullptr);
    Sort();
}

void DrawList::Build(const Scene& scene, const Camera& cullTo) {
    const Bounds view = cullTo.viewBounds();
    Collect(scene, &view);
    Sort();
}

void DrawList::Collect(const Scene& scene, const Bounds* view) {
    collected_.clear();
    for (const auto& root : scene.roots())
        Visit(*root, view, {});
}

void DrawList::Visit(const SceneObject& object, const Bounds* view, Inherited above) {
    if (!object.IsActive())
        return;
    // One pass tells sprites, texts and UI roots apart; texts wait for it to end, since a
    // UIRoot or the sprite they sort on may come later in the object's components.
    bool hasText = false;
    bool ownSprite = false;
    for (const auto& c : object.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic) {
            above.underUIRoot = above.underUIRoot || dynamic_cast<const UIRoot*>(c.get());
            continue;
        }
        const auto* r = dynamic_cast<const SpriteRenderer*>(graphic);
        if (!r) {
            hasText = hasText || dynamic_cast<const Text*>(graphic);
            continue;
        }
        if (!ownSprite) {
            ownSprite = true;
            above.textOrder = r->sortingOrder + 1;
        }
        AddSprite(*r, view);
    }
    // Texts under a UI root belong to the UI (UIDrawList), drawn or not.
    if (hasText && !above.underUIRoot)
        AddTexts(object, above.textOrder);
    for (int i = 0; i < object.childCount(); ++i)
        Visit(object.GetChild(i), view, above);
}

void DrawList::AddSprite(const SpriteRenderer& r, const Bounds* view) {
    if (!r.IsRunning())
        return;
    if (view && !view->Intersects(r.bounds()))
        return;
    const Transform& t = r.sceneObject().transform();
    collected_.push_back({&r, nullptr, r.FindSprite(), t.position(), t.rotation(), t.lossyScale(),
                          r.color, r.sortingOrder, r.flipX});
}

void DrawList::AddTexts(const SceneObject& object, int sortingOrder) {
    const Transform& t = object.transform();
    for (const auto& c : object.components()) {
        const auto* text = dynamic_cast<const Text*>(c.get());
        if (!text || !text->IsRunning())
            continue;
        collected_.push_back({nullptr, text, nullptr, t.position(), t.rotation(), t.lossyScale(),
                              text->color, sortingOrder, false});
    }
}

void DrawList::Sort() {
    // Sorting small keys and then gathering keeps std::sort (which does not allocate) exact:
    // the sequence number makes every key distinct, so ties keep hierarchy order.
    keys_.clear();
    for (std::size_t i = 0; i < collected_.size(); ++i)
        keys_.push_back(
            {collected_[i].sortingOrder, collected_[i].position.z, static_cast<std::uint32_t>(i)});
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z)
            return a.z > b.z;
        return a.sequence < b.sequence;
    });
    items_.clear();
    for (const Key& k : keys_)
        items_.push_back(collected_[k.sequence]);
}

} // namespace engine
