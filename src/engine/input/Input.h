#pragma once

#include "engine/core/Scene.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

#include <array>
#include <vector>

namespace engine {

// Pointer and keys, sampled once per frame. Backends (and the script runner) queue raw events
// at any time; the Input phase of the next frame applies everything queued so far, in order,
// and the game reads the result for the whole frame. Events queued during a frame wait for the
// next one. Pointer positions are kept on the screen (clamped to its size).
//
// Whoever sets up a scene creates Input first (scene.System<Input>()), so that it samples
// before every other Input-phase system; UIInput creates it itself if it is missing.
//
// A press and release within one frame report both Down and Up that frame, and not held after.
// There is one pointer, button 0 (mouse or first touch). A press while the pointer is already
// held counts as a move, and so does a release while it is not held; a key press while the key
// is held (auto-repeat) and a release of a key that is not held are dropped.
class Input : public SceneSystem {
public:
    explicit Input(Scene& scene) : scene_(scene) {}
    Phase phase() const override { return Phase::Input; }
    void Step(Scene&, float) override { Sample(); }

    void Queue(const InputEvent& event) { queue_.push_back(event); }
    void QueuePointerDown(Vec2 screen) { Queue({InputEvent::Type::PointerDown, screen}); }
    void QueuePointerMove(Vec2 screen) { Queue({InputEvent::Type::PointerMove, screen}); }
    void QueuePointerUp(Vec2 screen) { Queue({InputEvent::Type::PointerUp, screen}); }
    void QueueKeyDown(Key key) { Queue({InputEvent::Type::KeyDown, {}, key}); }
    void QueueKeyUp(Key key) { Queue({InputEvent::Type::KeyUp, {}, key}); }
    std::size_t queuedEvents() const { return queue_.size(); }

    // Applies the queued events; the Input phase does this once a frame.
    void Sample();

    bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
    bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
    // Where the pointer was last seen, in screen pixels.
    Vec2 mousePosition() const { return pointer_; }

    bool GetKeyDown(Key key) const { return Flag(keyDown_, key); }
    bool GetKey(Key key) const { return Flag(keyHeld_, key); }
    bool GetKeyUp(Key key) const { return Flag(keyUp_, key); }

    // The events this frame's sample applied, in order, as they were understood (a repeated
    // press reads as a move, a dropped key repeat is absent).
    const std::vector<InputEvent>& frameEvents() const { return frame_; }

private:
    using KeyFlags = std::array<bool, kKeyCount>;
    Scene& scene_;
    static bool Flag(const KeyFlags& flags, Key key);
    void ApplyPointer(InputEvent& event);
    // A drag that leaves the window still reports positions; the game, and a recording of
    // what it saw, get the nearest point on the screen.
    Vec2 OnScreen(Vec2 position) const;
    bool ApplyKey(const InputEvent& event);

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frame_;
    KeyFlags keyHeld_{};
    KeyFlags keyDown_{};
    KeyFlags keyUp_{};
    Vec2 pointer_{};
    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
};

} // namespace engine
