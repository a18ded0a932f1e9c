#pragma once

#include "engine/platform/sdl/SynthSound.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Renders a SynthSound to samples, block by block, so that a long sound needs no float copy
// of the whole of it. The output is the same on every machine, and the same whatever the
// blocks: noise comes from a fixed-seed generator per note.
//
// The sound must outlive the synthesizer.
class Synthesizer {
public:
    Synthesizer(const SynthSound& sound, int sampleRate);
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;
    ~Synthesizer();

    // Samples in the whole sound: length x rate (rounded).
    std::size_t frames() const { return frames_; }
    bool done() const { return position_ == frames_; }

    // The next mono samples in [-1, 1] (tracks add up and clip) into out, fewer at the end;
    // returns how many.
    std::size_t Next(std::span<float> out);
    // The same as signed 16-bit samples, each repeated on `channels` interleaved channels
    // (the mixer's own layout): out.size() / channels frames at most; returns the frames.
    std::size_t NextPcm16(std::span<std::int16_t> out, int channels);

    // The whole sound as mono samples in [-1, 1].
    static std::vector<float> Render(const SynthSound& sound, int sampleRate);
    // Equal-tempered pitch of a note name: a letter A-G, an optional '#' or 'b', an octave
    // (-1 to 9); "A4" is 440 Hz. Nothing for anything else.
    static std::optional<float> NoteFrequency(std::string_view name);

private:
    struct Track;

    int sampleRate_;
    std::size_t frames_ = 0;
    std::size_t position_ = 0;
    std::vector<Track> tracks_;
};

} // namespace engine
