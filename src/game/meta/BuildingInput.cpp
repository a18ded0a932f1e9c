// The building screen's gesture detector: part of BuildingManager (BuildingManager.h).
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/meta/BuildingManager.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace game {

namespace {

// Frame times add up in binary fractions: 15 frames of 1/60 s must count as the 0.25 s they are.
constexpr double kClockSlack = 1e-6;

const char* SideText(bool leftSide) {
    return leftSide ? "True" : "False";
}

} // namespace

double BuildingManager::Clock() const {
    return scene().time.time();
}

engine::Vec2 BuildingManager::ScreenSize() const {
    return engine::Screen::SizeOf(scene());
}

// The input reports pixels from the top; the gestures think of up as up.
engine::Vec2 BuildingManager::PointerUp(const engine::Input& input) const {
    const engine::Vec2 at = input.mousePosition();
    return {at.x, ScreenSize().y - at.y};
}

// Halves the width in whole pixels: at a width of 1081 the middle is 540, so x = 539 is left and x
// = 540 is right.
bool BuildingManager::LeftSide(const engine::Input& input) const {
    const int half = static_cast<int>(ScreenSize().x) / 2;
    return input.mousePosition().x < static_cast<float>(half);
}

// A press the screen did not see end (a tap on the Score tab hides it on its release) must not
// come back as a long press the next time the screen is shown.
void BuildingManager::OnDeactivated() {
    firstSwipe = false;
    checkPress = false;
    usePress = false;
    pressDown = 0;
}

void BuildingManager::Update() {
    const auto* input = scene().FindSystem<engine::Input>();
    if (!input)
        return;
    // Tested before this frame's button events, so a release in the frame that reaches the limit
    // already counts as a long press, not a tap. While the hold lasts, PressDown runs again each
    // frame.
    if (checkPress && Clock() - timeStartPress + kClockSlack >= kLongPressTime) {
        usePress = true;
        PressDown(LeftSide(*input));
    } else {
        usePress = false;
    }
    if (input->GetMouseButtonDown(0))
        InputButtonDown();
    if (input->GetMouseButton(0))
        InputButtonStay();
    if (input->GetMouseButtonUp(0))
        InputButtonUp();
    Keys(*input);
}

void BuildingManager::Keys(const engine::Input& input) {
    using engine::Key;
    // True if one of the keys went down in this frame. The chain below acts on one match at most,
    // so Escape wins over an arrow pressed in the same frame.
    const auto down = [&input](std::initializer_list<Key> keys) {
        for (Key key : keys)
            if (input.GetKeyDown(key))
                return true;
        return false;
    };
    if (down({Key::Escape}))
        DoubleTap();
    else if (down({Key::Up, Key::W}))
        SwipeUp();
    else if (down({Key::Down, Key::S}))
        SwipeDown();
    else if (down({Key::Left, Key::A}))
        SwipeLeft();
    else if (down({Key::Right, Key::D}))
        SwipeRight();
    else if (down({Key::I})) {
        // The key stands in for a long press only while the pointer is really being held for one.
        if (usePress)
            PressDown(true);
    } else if (down({Key::O})) {
        if (usePress)
            PressDown(false);
    } else if (down({Key::K}))
        TapDown(true);
    else if (down({Key::L}))
        TapDown(false);
}

void BuildingManager::InputButtonDown() {
    const auto* input = scene().FindSystem<engine::Input>();
    ++pressDown;
    // The first press stores its time; the second is a double tap if it comes within
    // kDoubleTapTime. Either way the second press sets the count back to 0.
    if (pressDown > 1) {
        if (Clock() - oldTimeTap <= kDoubleTapTime + kClockSlack)
            DoubleTap();
        pressDown = 0;
    } else {
        oldTimeTap = Clock();
    }
    startPos = input ? PointerUp(*input) : engine::Vec2{};
    firstSwipe = true;
    checkPress = true;
    timeStartPress = Clock();
}

void BuildingManager::InputButtonStay() {
    const auto* input = scene().FindSystem<engine::Input>();
    if (!firstSwipe || !input)
        return;
    const engine::Vec2 at = PointerUp(*input);
    const engine::Vec2 screen = ScreenSize();
    const float dx = std::fabs(at.x - startPos.x);
    const float dy = std::fabs(at.y - startPos.y);
    // The larger movement decides the axis: 30 across and 10 up is a horizontal swipe.
    if (dx > dy) {
        // The distance scales with the screen: at half the width of KTCScenes.x, half of
        // minSwipeDistX is enough. A shorter movement already rules out a tap and a long press,
        // but firstSwipe stays set, so the same press can still grow into a swipe.
        if (dx <= minSwipeDistX * screen.x / KTCScenes.x) {
            checkPress = false;
            return;
        }
        if (at.x > startPos.x)
            SwipeRight();
        else
            SwipeLeft();
    } else if (dx < dy) {
        if (dy <= minSwipeDistY * screen.y / KTCScenes.y) {
            checkPress = false;
            return;
        }
        if (at.y > startPos.y)
            SwipeUp();
        else
            SwipeDown();
    } else {
        // Equal distances, including a pointer that has not moved, decide nothing: the press can
        // still become a tap, a long press or a swipe.
        return;
    }
    // Ends the detection for this press, so one drag turns at most one page, and its release is
    // not taken for a tap.
    firstSwipe = false;
    pressDown = 0;
    checkPress = false;
}

void BuildingManager::InputButtonUp() {
    const auto* input = scene().FindSystem<engine::Input>();
    firstSwipe = false;
    // Still set only if no movement cancelled it, so the release is either the end of a long
    // press, which clears the tap count, or a tap.
    if (checkPress) {
        checkPress = false;
        if (usePress) {
            pressDown = 0;
            return;
        }
        TapDown(input && LeftSide(*input));
    }
    if (usePress)
        pressDown = 0;
}

void BuildingManager::TapDown(bool leftSide) {
    Log("tap mouse" + std::to_string(pressDown) + "- Side:" + SideText(leftSide));
}

void BuildingManager::PressDown(bool leftSide) {
    Log("press mouse" + std::to_string(pressDown) + "- Side:" + SideText(leftSide));
}

void BuildingManager::DoubleTap() {
    Log("double tap");
}

// The page follows the finger: dragging left brings in the next one, dragging right the one
// before.
void BuildingManager::SwipeLeft() {
    Log("swipe left");
    ButtonNext();
}

void BuildingManager::SwipeRight() {
    Log("swipe right");
    ButtonBack();
}

void BuildingManager::SwipeUp() {
    Log("swipe Up");
}

void BuildingManager::SwipeDown() {
    Log("swipe down");
}

} // namespace game
