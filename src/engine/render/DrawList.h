#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class SceneObject;
class Scene;
class SpriteRenderer;
class Text;
struct Sprite;

// What the camera draws this frame, back to front: every active, enabled SpriteRenderer and
// every active, enabled world Text (one with no UIRoot on its object or above it), ordered by
// sortingOrder (low first), then world z (high first: the camera looks down +z, so a higher z
// is farther away), then hierarchy order (depth first, parents before children, components in
// their object's order). The window backend draws it; tests and screenshots read it.
//
// A world text has no sortingOrder of its own: it takes that of the nearest SpriteRenderer
// (the first one on its own object, else on the closest ancestor that has one) plus one, so a
// label sits on the sprite it labels; 0 with none. Its fontSize is in pixels at
// kTextPixelsPerUnit: the font's size is fontSize / 100 world units, times its object's scale.
//
// Keep one list and rebuild it every frame: its buffers are reused, so building allocates only
// while the scene grows.
class DrawList {
public:
    static constexpr float kTextPixelsPerUnit = 100;

    struct Item {
        // Exactly one of renderer and text is set.
        const SpriteRenderer* renderer = nullptr;
        const Text* text = nullptr;
        // Null for texts, and when the renderer's sprite is empty or unknown; such sprite items
        // draw nothing.
        const Sprite* sprite = nullptr;
        Vec3 position{};
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        Color color{};
        int sortingOrder = 0;
        bool flipX = false;
    };

    void Build(const Scene& scene);
    // Leaves out sprites whose bounds miss the camera's view. Texts are kept: the engine does
    // not know how far their glyphs reach, and the backend clips what falls off screen.
    void Build(const Scene& scene, const Camera& cullTo);

    const std::vector<Item>& items() const { return items_; }

private:
    struct Key {
        int sortingOrder;
        float z;
        std::uint32_t sequence;
    };
    // What an object passes down to its children.
    struct Inherited {
        bool underUIRoot = false;
        int textOrder = 0;
    };
    void Collect(const Scene& scene, const Bounds* view);
    void Visit(const SceneObject& object, const Bounds* view, Inherited above);
    void AddSprite(const SpriteRenderer& renderer, const Bounds* view);
    void AddTexts(const SceneObject& object, int sortingOrder);
    void Sort();

    std::vector<Item> collected_;
    std::vector<Key> keys_;
    std::vector<Item> items_;
};

} // namespace engine
