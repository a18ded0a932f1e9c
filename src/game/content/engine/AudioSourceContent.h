#pragma once

#include <string>

namespace game {

// A sound source (engine::AudioSource), key "audioSource".
struct AudioSourceDef {
    std::string clip; // empty: none
    bool loop = false;
    bool playOnActivate = false;
    float volume = 1;
};

} // namespace game
