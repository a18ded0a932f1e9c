/*
 * Sorts SDL events into queued engine input and signals for the window's owner. Handle passes each
 * event to a handler by type; mouse and finger positions become output pixels and are queued at
 * once. Keyboard and controller changes go through Hold to Set, which keeps one bit per source for
 * each key in holders_ and queues only real presses and releases. SetOutput must follow the
 * window's size, or pointer positions are scaled wrongly.
 */
#include "engine/platform/sdl/SdlInput.h"

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlKeys.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Must run while SDL's controller subsystem is still up; SdlPlatform::Close drops the input before
// it quits SDL.
SdlInput::~SdlInput() {
    for (SDL_GameController* pad : controllers_)
        SDL_GameControllerClose(pad);
}

void SdlInput::SetOutput(Vec2 windowPoints, Vec2 outputPixels) {
    // A size of zero, as from a minimised window, keeps the last scale and avoids a division by
    // zero. A 640 by 960 point window with 1280 by 1920 pixels gives a scale of 2, so point (100,
    // 50) becomes pixel (200, 100).
    if (windowPoints.x > 0 && windowPoints.y > 0 && outputPixels.x > 0 && outputPixels.y > 0) {
        pointsToPixels_ = {outputPixels.x / windowPoints.x, outputPixels.y / windowPoints.y};
        output_ = outputPixels;
    }
}

SdlInput::WindowSignal SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return WindowSignal::Quit;
    // An app sent to the background and brought back is reported like a window losing and gaining
    // focus, so the caller handles one pair of signals.
    case SDL_APP_WILLENTERBACKGROUND:
        return WindowSignal::FocusLost;
    case SDL_APP_DIDENTERFOREGROUND:
        return WindowSignal::FocusGained;
    case SDL_WINDOWEVENT:
        return HandleWindow(event);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return HandleKey(event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        HandleMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        HandleFinger(event);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // SDL gives a device index in this event but an instance id in the removed one below; the
        // two are not interchangeable.
        AddController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleControllerButton(event);
        break;
    case SDL_CONTROLLERAXISMOTION:
        HandleControllerAxis(event);
        break;
    default:
        break;
    }
    return WindowSignal::None;
}

SdlInput::WindowSignal SdlInput::HandleWindow(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return WindowSignal::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return WindowSignal::FocusGained;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    // Another display can have another pixel density, so the output has to be measured again even
    // if the window's size in points stayed the same.
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return WindowSignal::Resized;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        return WindowSignal::Exposed;
    default:
        return WindowSignal::None;
    }
}

SdlInput::WindowSignal SdlInput::HandleKey(const SDL_Event& event) {
    // A repeat changes no key's state, and for F11 it would toggle fullscreen over and over while
    // the key is down.
    if (event.key.repeat)
        return WindowSignal::None;
    const std::optional<Key> key = KeyFromScancode(event.key.keysym.scancode);
    if (!key)
        return WindowSignal::None;
    const bool down = event.type == SDL_KEYDOWN;
    Hold(*key, kKeyboard, down);
    // F11 is queued as a key like the others and also asks for the toggle, on the press only.
    return down && *key == Key::F11 ? WindowSignal::ToggleFullscreen : WindowSignal::None;
}

void SdlInput::HandleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input_.QueuePointerMove(
                FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return;
    const Vec2 at =
        FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    if (event.type == SDL_MOUSEBUTTONDOWN)
        input_.QueuePointerDown(at);
    else
        input_.QueuePointerUp(at);
}

// The pointer belongs to one finger id. If a second finger is still down when the first lifts, it
// stays ignored; only a new touch takes the pointer.
void SdlInput::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // Positions run from 0 to 1 across the window: 0.5 on an output 640 wide is pixel 320.
    const Vec2 at{f.x * output_.x, f.y * output_.y};
    if (event.type == SDL_FINGERDOWN) {
        if (finger_)
            return;
        finger_ = f.fingerId;
        input_.QueuePointerDown(at);
        return;
    }
    if (!finger_ || *finger_ != f.fingerId)
        return;
    if (event.type == SDL_FINGERMOTION) {
        input_.QueuePointerMove(at);
    } else {
        input_.QueuePointerUp(at);
        finger_.reset();
    }
}

void SdlInput::HandleControllerButton(const SDL_Event& event) {
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        Hold(Key::Left, kDpad, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        Hold(Key::Right, kDpad, down);
        break;
    case SDL_CONTROLLER_BUTTON_A:
        Hold(Key::Space, kPadButton, down);
        break;
    default:
        break;
    }
}

// Two thresholds keep a stick resting near the edge from flickering. From the centre, 17000
// presses Right, falling back to 12000 keeps it, and 8000 lets it go. A jump straight to -17000
// swaps Right for Left in one event.
void SdlInput::HandleControllerAxis(const SDL_Event& event) {
    if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX)
        return;
    // Widened to int first, so the axis minimum of -32768 has a valid absolute value.
    const int value = event.caxis.value;
    const int travel = std::abs(value);
    int direction = stick_;
    if (travel >= kStickPress)
        direction = value < 0 ? -1 : 1;
    else if (travel < kStickRelease)
        direction = 0;
    if (direction == stick_)
        return;
    // The old direction is let go while stick_ still names it, before the new one is pressed, so
    // the stick never holds both.
    if (stick_ != 0)
        Hold(stick_ < 0 ? Key::Left : Key::Right, kStick, false);
    stick_ = direction;
    if (stick_ != 0)
        Hold(stick_ < 0 ? Key::Left : Key::Right, kStick, true);
}

void SdlInput::OpenControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        AddController(i);
}

void SdlInput::AddController(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are left unopened.
    if (!SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
            return; // the start-up scan and the added event both name it
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
        controllers_.push_back(pad);
}

void SdlInput::RemoveController(int instanceId) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == instanceId;
    });
    // A device that was never opened held nothing, so no key is released for it.
    if (it == controllers_.end())
        return;
    SDL_GameControllerClose(*it);
    controllers_.erase(it);
    // Whatever the unplugged pad held would otherwise stay held.
    ReleaseAll(kPadSources);
    // Left at the old direction, the next pad's push the same way would look like no change and
    // press nothing.
    stick_ = 0;
}

// Sets or clears one source's bit and leaves the others. With Left held by keyboard and d-pad the
// bits are 1 | 2 = 3; releasing the keyboard leaves 2, so Left stays down until the d-pad lets go.
void SdlInput::Hold(Key key, Source source, bool held) {
    const std::size_t i = static_cast<std::size_t>(key);
    Set(key, static_cast<std::uint8_t>(held ? holders_[i] | source : holders_[i] & ~source));
}

void SdlInput::ReleaseAll(std::uint8_t sources) {
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        Set(key, static_cast<std::uint8_t>(holders_[static_cast<std::size_t>(k)] & ~sources));
    }
}

// Queues an event only when the bits go from none to some or back. A change from one holder to
// another queues nothing, so ReleaseAll can pass every key through here.
void SdlInput::Set(Key key, std::uint8_t holders) {
    std::uint8_t& current = holders_[static_cast<std::size_t>(key)];
    const bool wasHeld = current != 0;
    current = holders;
    if (holders && !wasHeld)
        input_.QueueKeyDown(key);
    else if (wasHeld && !holders)
        input_.QueueKeyUp(key);
}

Vec2 SdlInput::FromPoints(float x, float y) const {
    return {x * pointsToPixels_.x, y * pointsToPixels_.y};
}

} // namespace engine
