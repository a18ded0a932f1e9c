#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class GameObject;
class Scene;
class SpriteRenderer;
struct Sprite;

// The sprites to draw this frame, back to front: every active, enabled SpriteRenderer, ordered
// by sortingOrder (low first), then world z (high first: the camera looks down +z, so a higher
// z is farther away), then hierarchy order (depth first, parents before children, components
// in their object's order). The window backend draws it; tests and screenshots read it.
//
// Keep one list and rebuild it every frame: its buffers are reused, so building allocates only
// while the scene grows.
class DrawList {
public:
    struct Item {
        const SpriteRenderer* renderer = nullptr;
        // Null when the renderer's sprite is empty or unknown; such items draw nothing.
        const Sprite* sprite = nullptr;
        Vec3 position{};
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        Color color{};
        int sortingOrder = 0;
        bool flipX = false;
    };

    void Build(const Scene& scene);
    // Leaves out sprites whose bounds miss the camera's view.
    void Build(const Scene& scene, const Camera& cullTo);

    const std::vector<Item>& items() const { return items_; }

private:
    struct Key {
        int sortingOrder;
        float z;
        std::uint32_t sequence;
    };
    void Collect(const Scene& scene, const Bounds* view);
    void Visit(const GameObject& object, const Bounds* view);
    void Sort();

    std::vector<Item> collected_;
    std::vector<Key> keys_;
    std::vector<Item> items_;
};

} // namespace engine
