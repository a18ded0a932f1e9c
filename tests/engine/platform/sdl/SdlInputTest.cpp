/*
 * Feeds hand-made SDL events to SdlInput and checks which engine events and window signals come
 * out. Handle() queues key and pointer events on Input and returns a signal for the window's
 * owner, while queries such as GetKeyDown() change only once Input has sampled the queue. The
 * first fixture calls Handle() directly, so each test must sample before it reads. The last group
 * pushes events into SDL's own queue and lets SdlPlatform pump them, which covers the whole path
 * including focus, quitting and fullscreen.
 */
#include "SdlTestSupport.h"

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlKeys.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine::testing_sdl {
namespace {

using Type = InputEvent::Type;
using Signal = SdlInput::WindowSignal;

// repeat marks the extra key-downs SDL sends while a key is held, as opposed to the first press.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// which tells the mouse apart: SDL_TOUCH_MOUSEID marks an event SDL made up from a touch, and the
// default 0 stands for an ordinary mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, whereas the mouse
// helpers take window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// The value runs from -32768 to 32767, with 0 at rest.
SDL_Event PadAxis(SDL_GameControllerAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// SdlInput feeding an engine Input, read back as the events one sample applied.
class SdlInputFixture : public testing::Test {
protected:
    // Window and output have the same size, so mouse points equal pixels here, and a finger at
    // (0.25, 0.5) lands on (40, 120).
    SdlInputFixture() { sdl.SetOutput({160, 240}, {160, 240}); }

    // Applies everything queued since the last call and returns a copy, so one result can be kept
    // while the next sample is taken.
    std::vector<InputEvent> Sample() {
        input.Sample();
        return input.frameEvents();
    }

    Scene scene;
    // The order of these members matters: input comes out of scene, and sdl is built on input.
    Input& input = scene.System<Input>();
    SdlInput sdl{input};
};

TEST(SdlKeys, MapsTheKeysTheGameReadsByPlace) {
    // Scancodes name a key's place on the keyboard and not the letter printed there, so the layout
    // does not matter. Two places may give one key, as Return and the keypad's Enter do, and keys
    // without a meaning here give an empty result.
    const std::pair<SDL_Scancode, std::optional<Key>> cases[] = {
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_I, Key::I},
        {SDL_SCANCODE_O, Key::O},
        {SDL_SCANCODE_K, Key::K},
        {SDL_SCANCODE_L, Key::L},
        {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_Q, std::nullopt},
        {SDL_SCANCODE_F1, std::nullopt},
        {SDL_SCANCODE_LSHIFT, std::nullopt},
        {SDL_SCANCODE_UNKNOWN, std::nullopt},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(KeyFromScancode(code), key) << SDL_GetScancodeName(code);
}

TEST_F(SdlInputFixture, KeysGoDownAndUpAndRepeatsAreDropped) {
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));
    // Three key-downs went in but only the first was queued: the second is a repeat, and Q maps to
    // no key.
    EXPECT_EQ(input.queuedEvents(), 1u);
    Sample();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    sdl.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    Sample();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST_F(SdlInputFixture, F11AsksForFullscreenAndStillReachesTheGame) {
    EXPECT_EQ(sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)), Signal::ToggleFullscreen);
    // A held F11 must not ask again, or the window would flip back and forth for as long as the
    // key is down.
    EXPECT_EQ(sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, true)), Signal::None);
    EXPECT_EQ(sdl.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11)), Signal::None);
    Sample();
    EXPECT_TRUE(input.GetKeyDown(Key::F11));
}

TEST_F(SdlInputFixture, WindowEventsBecomeSignals) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(sdl.Handle(quit), Signal::Quit);
    EXPECT_EQ(sdl.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), Signal::FocusLost);
    EXPECT_EQ(sdl.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), Signal::FocusGained);
    EXPECT_EQ(sdl.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), Signal::Resized);
    // Another display can have a different number of pixels to a point, so this change is
    // signalled like a new size.
    EXPECT_EQ(sdl.Handle(WindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED)), Signal::Resized);
    // The window's picture was lost: the next frame is shown whole.
    for (SDL_WindowEventID shown :
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN})
        EXPECT_EQ(sdl.Handle(WindowEvent(shown)), Signal::Exposed) << static_cast<int>(shown);
    EXPECT_EQ(sdl.Handle(WindowEvent(SDL_WINDOWEVENT_MOVED)), Signal::None);
}

TEST_F(SdlInputFixture, MousePositionsAreScaledFromPointsToPixels) {
    sdl.SetOutput({320, 480}, {640, 960}); // a high-DPI window: two pixels a point
    // Twice as many pixels as points each way, so (10, 20) becomes (20, 40).
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    sdl.Handle(MouseMotion(15, 25));
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 16, 26));
    const std::vector<InputEvent> expected{
        {Type::PointerDown, {20, 40}}, {Type::PointerMove, {30, 50}}, {Type::PointerUp, {32, 52}}};
    EXPECT_EQ(Sample(), expected);
}

TEST_F(SdlInputFixture, OnlyTheLeftButtonIsThePointer) {
    // A press of one wrong button and a release of another: neither may leave an event behind.
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT));
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20, 0, SDL_BUTTON_MIDDLE));
    EXPECT_EQ(input.queuedEvents(), 0u);
}

TEST_F(SdlInputFixture, ATapCountsOnceThoughSdlAlsoMakesMouseEventsOfIt) {
    // What SDL sends for one tap: the finger, and a mouse made up from it.
    sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    // This copy describes the same touch at the same place. Were it not dropped, the tap would
    // give two PointerDown events.
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 40, 120, SDL_TOUCH_MOUSEID));
    sdl.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    sdl.Handle(MouseMotion(80, 120, SDL_TOUCH_MOUSEID));
    sdl.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 80, 180, SDL_TOUCH_MOUSEID));
    // Fractions times the 160 by 240 output: 0.25 and 0.5 give (40, 120), and the lift at (0.5,
    // 0.75) gives (80, 180).
    const std::vector<InputEvent> expected{{Type::PointerDown, {40, 120}},
                                           {Type::PointerMove, {80, 120}},
                                           {Type::PointerUp, {80, 180}}};
    EXPECT_EQ(Sample(), expected);
}

TEST_F(SdlInputFixture, TheFirstFingerIsThePointerUntilItLifts) {
    sdl.Handle(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
    // Ignored from its press to its lift, because finger 1 is still down. Its release in
    // particular must not end the first finger's press.
    sdl.Handle(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f));
    sdl.Handle(Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f));
    sdl.Handle(Finger(SDL_FINGERUP, 2, 0.5f, 0.5f));
    sdl.Handle(Finger(SDL_FINGERUP, 1, 0.25f, 0.5f));
    // Once the first lifts, the next finger down takes over.
    sdl.Handle(Finger(SDL_FINGERDOWN, 2, 1.0f, 1.0f));
    // The far corner at (1, 1) maps to (160, 240), the full output size, and is not pulled back to
    // the last pixel.
    const std::vector<InputEvent> expected{{Type::PointerDown, {40, 60}},
                                           {Type::PointerUp, {40, 120}},
                                           {Type::PointerDown, {160, 240}}};
    EXPECT_EQ(Sample(), expected);
}

// A key is held while any source holds it: it goes down with the first and up with the last.
TEST_F(SdlInputFixture, KeyboardAndGamepadShareHeldKeysWithoutCuttingEachOtherOff) {
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    sdl.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    // The third holder of the same key, after the keyboard and the pad's left button.
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000));
    Sample();
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    sdl.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT));
    sdl.Handle(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    // Two of the three have let go, yet no event appears, since the stick still holds the key.
    EXPECT_TRUE(Sample().empty());
    EXPECT_TRUE(input.GetKey(Key::Left));
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Sample();
    EXPECT_TRUE(input.GetKeyUp(Key::Left));
}

TEST_F(SdlInputFixture, GamepadButtonsMapToLeftRightAndSpace) {
    const std::pair<SDL_GameControllerButton, std::optional<Key>> cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_A, Key::Space},
        {SDL_CONTROLLER_BUTTON_B, std::nullopt},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, std::nullopt},
    };
    // Each button is pressed and released in samples of its own, so both events can be checked
    // separately and nothing stays held for the next case.
    for (const auto& [button, key] : cases) {
        sdl.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, button));
        const std::vector<InputEvent> down = Sample();
        sdl.Handle(PadButton(SDL_CONTROLLERBUTTONUP, button));
        const std::vector<InputEvent> up = Sample();
        if (!key) {
            EXPECT_TRUE(down.empty() && up.empty()) << button;
            continue;
        }
        EXPECT_EQ(down, (std::vector<InputEvent>{{Type::KeyDown, {}, *key}})) << button;
        EXPECT_EQ(up, (std::vector<InputEvent>{{Type::KeyUp, {}, *key}})) << button;
    }
}

// The stick presses past half its travel and lets go below a lower mark, so a stick resting
// near the mark does not chatter.
TEST_F(SdlInputFixture, TheStickPressesAndReleasesWithHysteresis) {
    struct Step {
        int value;
        bool left, right;
    };
    // The value 12000 appears twice with different results: on the way up from rest it presses
    // nothing, but after 20000 it keeps Right held until 8000 lets go. On the left, -17000 presses
    // and -10000 still holds. Jumping from one side to the other, as from -10000 to 20000,
    // releases one key and presses the other within one sample.
    const Step steps[] = {
        {5000, false, false},  {12000, false, false}, {20000, false, true},  {12000, false, true},
        {8000, false, false},  {-17000, true, false}, {-10000, true, false}, {20000, false, true},
        {-32768, true, false}, {0, false, false},
    };
    for (const Step& s : steps) {
        sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, s.value));
        Sample();
        EXPECT_EQ(input.GetKey(Key::Left), s.left) << s.value;
        EXPECT_EQ(input.GetKey(Key::Right), s.right) << s.value;
    }
    // The stick's vertical axis gives no keys, even when pushed almost all the way.
    sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000));
    EXPECT_TRUE(Sample().empty());
}

// Through the platform: events SDL queues reach the game at the next frame.
class SdlPlatformInput : public SdlWindowFixture {};

TEST_F(SdlPlatformInput, PushedEventsReachInputOnce) {
    Open();
    SDL_Event down = Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
    // The made-up mouse event that comes with the touch, at the same pixel. It must be dropped on
    // this path as well, leaving two events out of three.
    SDL_Event mouse = MouseButton(SDL_MOUSEBUTTONDOWN, 80, 60, SDL_TOUCH_MOUSEID);
    SDL_Event key = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    for (SDL_Event* e : {&down, &mouse, &key})
        ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();
    // One frame does it all: it pumps SDL's queue, then samples the input, so the events are
    // visible straight after it.
    platform->RunFrame();
    const std::vector<InputEvent> expected{{Type::PointerDown, {80, 60}},
                                           {Type::KeyDown, {}, Key::Right}};
    EXPECT_EQ(platform->input().frameEvents(), expected);
    EXPECT_TRUE(platform->input().GetMouseButtonDown(0));
    EXPECT_TRUE(platform->input().GetKey(Key::Right));
}

TEST_F(SdlPlatformInput, FocusChangesReachTheListener) {
    Open();
    std::vector<bool> heard;
    platform->SetFocusListener([&](bool focused) { heard.push_back(focused); });
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Both events carry the ID of the platform's own window, as they would coming from SDL.
    lost.window.windowID = gained.window.windowID = SDL_GetWindowID(platform->window());
    SDL_PushEvent(&lost);
    // The second loss changes nothing, so the listener is told only once: it hears changes and not
    // events.
    SDL_PushEvent(&lost);
    platform->PumpEvents();
    EXPECT_FALSE(platform->focused());
    SDL_PushEvent(&gained);
    platform->PumpEvents();
    EXPECT_TRUE(platform->focused());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(SdlPlatformInput, AQuitRequestEndsRunUntilQuit) {
    Open();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    platform->RunUntilQuit();
    EXPECT_TRUE(platform->quitRequested());
    // The quit is already queued when the loop starts, yet the frame that finds it is still
    // counted.
    EXPECT_EQ(platform->framesRun(), 1);
}

TEST_F(SdlPlatformInput, F11TogglesFullscreen) {
    Open();
    ASSERT_FALSE(platform->fullscreen());
    SDL_Event f11 = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11);
    // Only a key-down is pushed; fullscreen changes on the press, without waiting for the release.
    SDL_PushEvent(&f11);
    platform->PumpEvents();
    EXPECT_TRUE(platform->fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(platform->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    platform->SetFullscreen(false);
    EXPECT_FALSE(platform->fullscreen());
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so finding this one
    // clear rules out both kinds.
    EXPECT_FALSE(SDL_GetWindowFlags(platform->window()) & SDL_WINDOW_FULLSCREEN);
}

} // namespace
} // namespace engine::testing_sdl
