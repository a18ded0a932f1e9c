#pragma once

#include "engine/platform/sdl/SynthSound.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Renders SynthSounds to samples. The output is the same on every machine: noise comes from a
// fixed-seed generator per note.
class Synthesizer {
public:
    // Mono samples in [-1, 1], length x rate of them (rounded); tracks add up and clip.
    static std::vector<float> Render(const SynthSound& sound, int sampleRate);
    // The samples as a 16-bit mono PCM WAV file in memory, which SDL_mixer loads and converts
    // to the device's format.
    static std::vector<std::uint8_t> ToWav(const std::vector<float>& samples, int sampleRate);
    // Equal-tempered pitch of a note name: a letter A-G, an optional '#' or 'b', an octave
    // (-1 to 9); "A4" is 440 Hz. Nothing for anything else.
    static std::optional<float> NoteFrequency(std::string_view name);
};

} // namespace engine
