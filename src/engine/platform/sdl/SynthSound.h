#pragma once

#include <vector>

namespace engine {

// How a synthesised sound is made, so the game needs no binary audio files: tracks of notes
// mixed together, each track playing its notes one after the other.

enum class Waveform { Sine, Square, Triangle, Noise };

// Attack, decay and release in seconds, sustain as a level of the note's volume. The release
// ends the note: it takes the last `release` seconds of its duration.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

struct SynthNote {
    Waveform waveform = Waveform::Square;
    // Hz at the start; noise changes value this often, so its pitch follows it too.
    float frequency = 440;
    // Hz at the end, for a sweep (exponential: each octave takes as long); 0 keeps the start.
    float endFrequency = 0;
    float duration = 0.1f; // seconds, release included
    float volume = 0.5f;   // peak level, 0 to 1
    float rest = 0;        // seconds of silence after the note, before the track's next one
    Envelope envelope;
};

struct SynthSound {
    std::vector<std::vector<SynthNote>> tracks;
    // Music: the phrase plays again and again until the clip's length (the engine's) ends it,
    // even when its source does not loop.
    bool repeat = false;

    // Seconds until the longest track ends, rests included.
    float length() const {
        float longest = 0;
        for (const auto& track : tracks) {
            float t = 0;
            for (const SynthNote& note : track)
                t += note.duration + note.rest;
            longest = t > longest ? t : longest;
        }
        return longest;
    }
};

} // namespace engine
