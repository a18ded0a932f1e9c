/*
 * Places a layer's y from the camera's height and moves its base, startpos, by one span once the
 * camera has travelled more than a span relative to the layer. OnCreate records the start and
 * measures the sprite, which Update needs for the span.
 */
#include "game/scenery/Parallax.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void Parallax::OnCreate() {
    originPoint = transform().position();
    startpos = originPoint.y;
    if (const auto* sprite = sceneObject().GetComponent<engine::SpriteRenderer>())
        length = sprite->bounds().size().y;
}

void Parallax::Update() {
    if (!cam)
        return;
    const float c = cam->transform().position().y;
    const float span = length * transform().localScale().x;
    const float travel = c * (1 - parallaxEffect);
    engine::Vec3 p = transform().position();
    p.y = c * parallaxEffect + startpos;
    transform().SetPosition(p);
    // With parallaxEffect 0.5, span 10 and startpos 0, a camera at 21 gives a travel of 10.5, so
    // startpos becomes 10. The position was set before this, so the shift shows at the next
    // Update.
    if (travel > startpos + span) {
        startpos += span;
        RandomContent();
    } else if (travel < startpos - span) {
        startpos -= span;
        RandomContent();
    }
}

void Parallax::ResetParallax() {
    transform().SetPosition(originPoint);
    // Without this, the next Update would put the layer back at its wrapped base.
    startpos = originPoint.y;
}

void Parallax::RandomContent() {
    if (listContent.empty())
        return;
    // All variants go off first, so at most one shows afterwards; picking a null entry shows none.
    for (engine::SceneObject* content : listContent)
        if (content)
            content->SetActive(false);
    const int pick = scene().random.Range(0, static_cast<int>(listContent.size()));
    if (engine::SceneObject* shown = listContent[static_cast<std::size_t>(pick)])
        shown->SetActive(true);
}

void Parallax::RemapReferences(const engine::ReferenceMap& map) {
    for (engine::SceneObject*& content : listContent)
        map.Remap(content);
}

} // namespace game
