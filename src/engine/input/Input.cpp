/*
 * Turns the queued raw events into per-frame pointer and key state. Sample clears the down and up
 * flags but leaves the held ones, then applies events in order. Each event is checked against the
 * held state, which decides whether it is a real change, a move or dropped.
 */
#include "engine/input/Input.h"

#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {

std::size_t IndexOf(Key key) {
    return static_cast<std::size_t>(key);
}

} // namespace

bool Input::Flag(const KeyFlags& flags, Key key) {
    const std::size_t i = IndexOf(key);
    return i < flags.size() && flags[i];
}

void Input::Sample() {
    pointerDown_ = pointerUp_ = false;
    keyDown_.fill(false);
    keyUp_.fill(false);
    // Must come before the swap, or the old events would return to the queue and be applied again.
    frame_.clear();
    // Swapping hands the drained buffer back to the queue, so neither allocates once warm.
    frame_.swap(queue_);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        InputEvent e = frame_[i];
        if (e.isPointer())
            ApplyPointer(e);
        else if (!ApplyKey(e))
            continue;
        // Accepted events slide down over dropped ones, keeping their order.
        frame_[kept++] = e;
    }
    frame_.resize(kept);
}

Vec2 Input::OnScreen(Vec2 position) const {
    const Vec2 size = Screen::SizeOf(scene_);
    return {std::clamp(position.x, 0.0f, size.x), std::clamp(position.y, 0.0f, size.y)};
}

void Input::ApplyPointer(InputEvent& e) {
    using Type = InputEvent::Type;
    e.position = OnScreen(e.position);
    pointer_ = e.position;
    if (e.type == Type::PointerDown && !pointerHeld_) {
        pointerHeld_ = pointerDown_ = true;
    } else if (e.type == Type::PointerUp && pointerHeld_) {
        pointerHeld_ = false;
        pointerUp_ = true;
    } else {
        // Plain moves land here too, along with redundant presses and releases.
        e.type = Type::PointerMove;
    }
}

bool Input::ApplyKey(const InputEvent& e) {
    const std::size_t i = IndexOf(e.key);
    if (i >= keyHeld_.size())
        return false;
    const bool press = e.type == InputEvent::Type::KeyDown;
    // Down, down, up yields one press and one release; the second down changes nothing.
    if (keyHeld_[i] == press)
        return false;
    keyHeld_[i] = press;
    (press ? keyDown_ : keyUp_)[i] = true;
    return true;
}

} // namespace engine
