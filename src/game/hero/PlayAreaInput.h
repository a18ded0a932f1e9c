#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {
class Button;
class Input;
} // namespace engine

namespace game {

class PlayerManager;

// Binds the pointer and the keys on the play area to the hero. Each frame it reads the pointer
// events that engine::Input sampled, in the order they came:
//
//   press    TapFirstJump(), then MouseDown(): the first tap starts the run, every press
//            takes the hero's offset from the finger;
//   drag     MoveStay(), once in each frame in which the pressed pointer moved, the press
//            frame included when it moved after the press. A pointer held still sends no
//            drag, so a press held still for a while and released is still a tap;
//   release  MoveUp(): after at most one drag it steps the hero 1 unit toward the pointer.
//
// A press that starts over the user interface (a button or an enabled image, as the interface
// was at the press: engine::UIInput::PressBeganOverUI) belongs to the interface: none of its
// press, drags or release reach the hero, also when its tap closed the box that was there.
//
// Keys (gamepads arrive as these keys):
//
//   Left, Right  a drag by a finger that the key moves: pressing puts the finger on the hero
//                (TapFirstJump, MouseDown), holding moves it sideways at keySpeed (MoveStay
//                each frame), releasing lifts it (MoveUp, so a short press steps the hero
//                1 unit that way, as a short flick would). The hero reads the finger through
//                engine::Input, so the key's finger is queued there as pointer moves and
//                each step reaches the hero one frame later; it stays between the steering
//                bounds. A real press takes over from the keys.
//   Space        a tap on the hero: a control drawn there gets it (a box that covers the
//                screen closes, as under a finger); otherwise TapFirstJump(). A tap on the
//                hero's own spot neither moves the hero nor keeps an offset, so MouseDown and
//                MoveUp have nothing to do.
//
// The keys act like a finger on the hero, so when a control is drawn over the hero the arrows
// do nothing. While the game is paused (IsGamePaused) nothing reaches the hero and a press or
// key drag under way is dropped.
class PlayAreaInput : public engine::Component {
public:
    PlayerManager* myPlayer = nullptr;
    // The arrows' drag speed in pixels per second of a 960-pixel-tall screen, scaled with the
    // screen's height, so that the hero crosses the play area as fast in every window.
    float keySpeed = 600;

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    enum class KeyDrag { none, pressed, dragging };

    void Pointer(const engine::Input& input);
    bool PressOverUI(std::size_t index) const;
    void Release(bool dragged);

    void TapKey();
    void ArrowDrag(engine::Input& input);
    void StartKeyDrag(engine::Input& input, float direction);
    void MoveKeyFinger(engine::Input& input);
    std::optional<engine::Vec2> HeroOnScreen() const;
    engine::Button* ControlAt(engine::Vec2 screen) const;
    void Drop();

    bool pressing_ = false;
    KeyDrag keyDrag_ = KeyDrag::none;
    float keyDirection_ = 0; // -1 left, 1 right
    engine::Vec2 keyFinger_{};
};

} // namespace game
