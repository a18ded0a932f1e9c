#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

// Turns SDL events into engine input, queued for the next frame's sample.
//
// - Mouse (left button) and touch (the first finger down is the pointer until it lifts; other
//   fingers are ignored) move the one pointer, in output pixels: mouse positions come in
//   window points and are scaled to pixels, finger positions come normalised to the window.
//   The mouse events SDL makes up from touches are dropped, so a tap counts once.
// - Keys by scancode (SdlKeys); auto-repeats are dropped.
// - Game controllers: the left stick and the d-pad hold Left and Right, the A button holds
//   Space. A key is held while any of the keyboard, the d-pad, the stick or the button holds
//   it: it goes down with the first and up with the last, so the sources never cut each
//   other off. Controllers are opened as they are plugged in.
//
// What an event asks of the window itself comes back as a WindowSignal.
class SdlInput {
public:
    enum class WindowSignal {
        None,
        Quit,
        FocusLost,
        FocusGained,
        ToggleFullscreen,
        Resized,
        Exposed, // the window's picture was lost and must be shown again
    };

    // Stick travel (of 32767) that presses a direction, and below which it lets go again.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 9000;

    explicit SdlInput(Input& input) : input_(input) {}
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // The window's size in points and the output's in pixels (they differ on high-DPI).
    void SetOutput(Vec2 windowPoints, Vec2 outputPixels);

    WindowSignal Handle(const SDL_Event& event);

    // Opens the controllers already plugged in (those plugged later open by their event).
    void OpenControllers();
    std::size_t controllerCount() const { return controllers_.size(); }

private:
    enum Source : std::uint8_t { kKeyboard = 1, kDpad = 2, kStick = 4, kPadButton = 8 };
    static constexpr std::uint8_t kPadSources = kDpad | kStick | kPadButton;

    WindowSignal HandleWindow(const SDL_Event& event);
    WindowSignal HandleKey(const SDL_Event& event);
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void HandleControllerButton(const SDL_Event& event);
    void HandleControllerAxis(const SDL_Event& event);
    void AddController(int deviceIndex);
    void RemoveController(int instanceId);
    void Hold(Key key, Source source, bool held);
    void ReleaseAll(std::uint8_t sources);
    void Set(Key key, std::uint8_t holders);
    Vec2 FromPoints(float x, float y) const;

    Input& input_;
    Vec2 pointsToPixels_{1, 1};
    Vec2 output_{640, 960};
    std::array<std::uint8_t, kKeyCount> holders_{};
    std::optional<std::int64_t> finger_;
    int stick_ = 0; // -1 left, 0 centred, 1 right
    std::vector<_SDL_GameController*> controllers_;
};

} // namespace engine
