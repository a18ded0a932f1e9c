#include "engine/render/DrawList.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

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
        Visit(*root, view);
}

void DrawList::Visit(const GameObject& object, const Bounds* view) {
    if (!object.activeInHierarchy())
        return;
    for (const auto& c : object.components()) {
        const auto* r = dynamic_cast<const SpriteRenderer*>(c.get());
        if (!r || !r->isActiveAndEnabled())
            continue;
        if (view && !view->Intersects(r->bounds()))
            continue;
        const Transform& t = object.transform();
        collected_.push_back({r, r->FindSprite(), t.position(), t.rotation(), t.lossyScale(),
                              r->color, r->sortingOrder, r->flipX});
    }
    for (int i = 0; i < object.childCount(); ++i)
        Visit(object.GetChild(i), view);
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
