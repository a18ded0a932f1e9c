/*
 * Turns each frame's pointer events and keys into tap, press, drag and release calls on the hero.
 * Update handles the pointer before the arrows, so pressing_ is up to date when ArrowDrag decides
 * whether the keys may steer. A key drag runs over several frames through the states none, pressed
 * and dragging, and its finger travels through engine::Input as queued moves. A pause or a
 * remapping clears both kinds of drag through Drop, without a MoveUp.
 */
#include "game/hero/PlayAreaInput.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "game/hero/PlayerManager.h"
#include "game/widgets/GamePause.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kReferenceHeight = 960;

// Gives 1 for right, -1 for left and 0 for neither or both. The member pointer chooses between
// keys held (GetKey) and keys that just went down (GetKeyDown).
float KeyAxis(const engine::Input& input, bool (engine::Input::*state)(engine::Key) const) {
    return ((input.*state)(engine::Key::Right) ? 1.0f : 0.0f) -
           ((input.*state)(engine::Key::Left) ? 1.0f : 0.0f);
}

} // namespace

void PlayAreaInput::Update() {
    auto* input = scene().FindSystem<engine::Input>();
    if (!input || !myPlayer)
        return;
    if (IsGamePaused(scene())) {
        Drop();
        return;
    }
    Pointer(*input);
    if (input->GetKeyDown(engine::Key::Space))
        TapKey();
    ArrowDrag(*input);
}

void PlayAreaInput::Pointer(const engine::Input& input) {
    using Type = engine::InputEvent::Type;
    // Gathers the moves since the last press or release, so several moves in a row lead to one
    // MoveStay.
    bool dragged = false;
    std::size_t presses = 0;
    for (const engine::InputEvent& e : input.frameEvents()) {
        if (e.type == Type::PointerDown) {
            // The count goes up for presses over the interface too, since the index is the press's
            // place among all presses of the frame. Such a press leaves pressing_ false, which
            // also silences its moves and its release.
            pressing_ = !PressOverUI(presses++);
            dragged = false;
            if (pressing_) {
                myPlayer->TapFirstJump();
                myPlayer->MouseDown();
            }
        } else if (e.type == Type::PointerMove) {
            dragged = dragged || pressing_;
        } else if (e.type == Type::PointerUp) {
            Release(dragged);
            dragged = false;
        }
    }
    // Only a drag still under way is left here; Release has already passed on the moves of one
    // that ended in this frame.
    if (dragged)
        myPlayer->MoveStay();
}

// The drag of the release's own frame comes first, so a quick flick still counts its move.
void PlayAreaInput::Release(bool dragged) {
    if (!pressing_)
        return;
    pressing_ = false;
    if (dragged)
        myPlayer->MoveStay();
    myPlayer->MoveUp();
}

bool PlayAreaInput::PressOverUI(std::size_t index) const {
    const auto* ui = scene().FindSystem<engine::UIInput>();
    return ui && ui->PressBeganOverUI(index);
}

void PlayAreaInput::TapKey() {
    const std::optional<engine::Vec2> hero = HeroOnScreen();
    // Without a main camera there is no screen position to search for a control, so the tap goes
    // to the hero.
    if (engine::Button* control = hero ? ControlAt(*hero) : nullptr)
        control->Tap();
    else
        myPlayer->TapFirstJump();
}

void PlayAreaInput::ArrowDrag(engine::Input& input) {
    // The pointer's own release will send MoveUp, so the key drag ends without one.
    if (pressing_) {
        keyDrag_ = KeyDrag::none;
        return;
    }
    const float held = KeyAxis(input, &engine::Input::GetKey);
    switch (keyDrag_) {
    case KeyDrag::none: {
        // A press and release within one frame is still a press.
        const float pressed = held != 0 ? held : KeyAxis(input, &engine::Input::GetKeyDown);
        if (pressed != 0)
            StartKeyDrag(input, pressed);
        return;
    }
    // Sent a frame after StartKeyDrag, when the queued position has arrived. Sent at once,
    // MouseDown would take the hero's offset from wherever the pointer was before.
    case KeyDrag::pressed:
        myPlayer->TapFirstJump();
        myPlayer->MouseDown();
        keyDrag_ = KeyDrag::dragging;
        break;
    case KeyDrag::dragging:
        // Comes before the release test so that the move queued in the last frame still counts.
        myPlayer->MoveStay();
        if (held == 0) {
            myPlayer->MoveUp();
            keyDrag_ = KeyDrag::none;
            return;
        }
        break;
    }
    // A key let go before the pressed state was handled gives 0 here and keeps its direction, so
    // even a short press moves the finger one step before it is lifted.
    if (held != 0)
        keyDirection_ = held;
    MoveKeyFinger(input);
}

void PlayAreaInput::StartKeyDrag(engine::Input& input, float direction) {
    const std::optional<engine::Vec2> hero = HeroOnScreen();
    if (!hero || ControlAt(*hero))
        return;
    keyFinger_ = *hero;
    keyDirection_ = direction;
    keyDrag_ = KeyDrag::pressed;
    input.QueuePointerMove(keyFinger_);
}

// Moves the key's finger by one frame at keySpeed, no further than the steering bounds: past
// them it would only have to come back before the hero turned.
void PlayAreaInput::MoveKeyFinger(engine::Input& input) {
    const engine::Camera* camera = engine::Camera::Main(scene());
    if (!camera) {
        keyDrag_ = KeyDrag::none;
        return;
    }
    const engine::Vec2 screen = engine::Screen::SizeOf(scene());
    // The screen edges serve as bounds where the hero has no steering bound.
    float left = 0;
    float right = screen.x;
    if (myPlayer->maxLeft)
        left = camera->WorldToScreenPoint(myPlayer->maxLeft->transform().position()).x;
    if (myPlayer->maxRight)
        right = camera->WorldToScreenPoint(myPlayer->maxRight->transform().position()).x;
    // At a speed of 600 on a 1920-pixel-tall screen, a frame of 0.02 seconds moves the finger 600
    // * 2 * 0.02 = 24 pixels.
    const float step = keySpeed * (screen.y / kReferenceHeight) * scene().time.frameTime();
    // std::clamp needs a lower bound no greater than the upper one; max ensures this even if the
    // left bound lies beyond the right.
    keyFinger_.x = std::clamp(keyFinger_.x + keyDirection_ * step, left, std::max(left, right));
    input.QueuePointerMove(keyFinger_);
}

std::optional<engine::Vec2> PlayAreaInput::HeroOnScreen() const {
    const engine::Camera* camera = engine::Camera::Main(scene());
    if (!camera)
        return std::nullopt;
    return camera->WorldToScreenPoint(myPlayer->transform().position());
}

engine::Button* PlayAreaInput::ControlAt(engine::Vec2 screen) const {
    const auto* ui = scene().FindSystem<engine::UIInput>();
    return ui ? ui->ButtonAt(screen) : nullptr;
}

void PlayAreaInput::Drop() {
    pressing_ = false;
    keyDrag_ = KeyDrag::none;
}

void PlayAreaInput::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myPlayer);
    // A press belongs to the hero it began on, so none is carried over to the remapped one.
    Drop();
}

} // namespace game
