#include "engine/platform/sdl/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The envelope's level at t seconds into a note of that duration.
double Level(const Envelope& e, double t, double duration) {
    double level;
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    if (e.release > 0)
        level *= std::clamp((duration - t) / e.release, 0.0, 1.0);
    return level;
}

class NoteVoice {
public:
    NoteVoice(const SynthNote& note, std::uint32_t seed) : note_(note), noiseState_(seed | 1) {
        noise_ = NextNoise();
    }

    double Frequency(double t) const {
        const double f0 = note_.frequency;
        const double f1 = note_.endFrequency > 0 ? note_.endFrequency : f0;
        if (f0 <= 0 || f1 == f0 || note_.duration <= 0)
            return f0;
        return f0 * std::pow(f1 / f0, t / note_.duration);
    }

    // One sample, advancing the phase by one sample period.
    double Next(double t, double period) {
        double value = 0;
        switch (note_.waveform) {
        case Waveform::Sine:
            value = std::sin(kTwoPi * phase_);
            break;
        case Waveform::Square:
            value = phase_ < 0.5 ? 1 : -1;
            break;
        case Waveform::Triangle:
            value = 4 * std::fabs(phase_ - 0.5) - 1;
            break;
        case Waveform::Noise:
            value = noise_;
            break;
        }
        phase_ += std::max(0.0, Frequency(t)) * period;
        if (phase_ >= 1) {
            phase_ -= std::floor(phase_);
            if (note_.waveform == Waveform::Noise)
                noise_ = NextNoise();
        }
        return value;
    }

private:
    double NextNoise() {
        // xorshift32: cheap and the same everywhere.
        noiseState_ ^= noiseState_ << 13;
        noiseState_ ^= noiseState_ >> 17;
        noiseState_ ^= noiseState_ << 5;
        return static_cast<double>(noiseState_) / 2147483647.5 - 1;
    }

    const SynthNote& note_;
    double phase_ = 0;
    std::uint32_t noiseState_;
    double noise_ = 0;
};

void AddNote(const SynthNote& note, std::uint32_t seed, std::size_t first, std::size_t count,
             int sampleRate, std::vector<float>& out) {
    NoteVoice voice(note, seed);
    const double period = 1.0 / sampleRate;
    const double duration = static_cast<double>(count) * period;
    const std::size_t end = std::min(out.size(), first + count);
    for (std::size_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i - first) * period;
        const double level = note.volume * Level(note.envelope, t, duration);
        out[i] += static_cast<float>(level * voice.Next(t, period));
    }
}

std::size_t Samples(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<float> Synthesizer::Render(const SynthSound& sound, int sampleRate) {
    // Notes start and last whole samples, rounded from their times, so that back-to-back notes
    // neither overlap nor leave a gap.
    std::size_t total = 0;
    for (const auto& track : sound.tracks) {
        double end = 0;
        for (const SynthNote& note : track)
            end += static_cast<double>(note.duration) + note.rest;
        total = std::max(total, Samples(end, sampleRate));
    }
    std::vector<float> out(total, 0.0f);
    std::uint32_t seed = 0x9E3779B9u;
    for (const auto& track : sound.tracks) {
        double start = 0;
        for (const SynthNote& note : track) {
            seed = seed * 1664525u + 1013904223u;
            const std::size_t first = Samples(start, sampleRate);
            const std::size_t last = Samples(start + note.duration, sampleRate);
            AddNote(note, seed, first, last - first, sampleRate, out);
            start += static_cast<double>(note.duration) + note.rest;
        }
    }
    for (float& s : out)
        s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

std::vector<std::uint8_t> Synthesizer::ToWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittleEndian(out, 16, 4); // size of the format block
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * 2, 4); // bytes per second
    PutLittleEndian(out, 2, 2);        // bytes per frame
    PutLittleEndian(out, 16, 2);       // bits per sample
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (float s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        PutLittleEndian(out, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

std::optional<float> Synthesizer::NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    std::string_view octaveText = name.substr(i);
    const bool negative = !octaveText.empty() && octaveText[0] == '-';
    if (negative)
        octaveText.remove_prefix(1);
    if (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9')
        return std::nullopt;
    const int octave = (negative ? -1 : 1) * (octaveText[0] - '0');
    if (octave < -1)
        return std::nullopt;
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0));
}

} // namespace engine
