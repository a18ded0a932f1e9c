/*
 * Holds pointers to cameras it does not own, so each must be removed before it is destroyed.
 */
#include "engine/render/Cameras.h"

#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

void Cameras::Add(Camera& camera) {
    // Adding a camera again keeps its earlier place.
    if (std::find(enabled_.begin(), enabled_.end(), &camera) == enabled_.end())
        enabled_.push_back(&camera);
}

void Cameras::Remove(const Camera& camera) {
    std::erase(enabled_, &camera);
}

Camera* Cameras::main() const {
    for (Camera* c : enabled_)
        if (c->main)
            return c;
    return nullptr;
}

} // namespace engine
