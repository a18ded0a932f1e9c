#pragma once

#include "engine/core/Component.h"

namespace engine {

class Operations;
class Scene;
class SceneObject;
class Text;

// What the simulated provider shows while a video plays: a shade over the whole window that
// keeps taps from the game below, a title, the seconds left and a close control. It is the
// provider's own look, built in code, not game content.
class VideoOverlay : public Component {
public:
    // Builds the overlay's inactive tree at the scene's root.
    static SceneObject& Build(Scene& scene);
    static void RegisterOperations(Operations& ops);

    Text* countdown = nullptr;

    // The close control.
    void CloseAdvert();
    // The shade: a tap beside the close control does nothing.
    void IgnoreTap() {}
};

} // namespace engine
