/*
 * Looks up the engine key for a physical key in a small fixed table, where several scancodes may
 * lead to one key.
 */
#include "engine/platform/sdl/SdlKeys.h"

#include <SDL_scancode.h>

#include <array>
#include <utility>

namespace engine {

namespace {

// The size must match the rows: spare entries would be zeroed and match SDL_SCANCODE_UNKNOWN,
// which is 0.
constexpr std::array<std::pair<SDL_Scancode, Key>, 18> kKeys{{
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape}, // Android's back button
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_O, Key::O},
    {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
}};

} // namespace

std::optional<Key> KeyFromScancode(int scancode) {
    for (const auto& [code, key] : kKeys)
        if (code == scancode)
            return key;
    // SdlInput::HandleKey drops the event on this result.
    return std::nullopt;
}

} // namespace engine
