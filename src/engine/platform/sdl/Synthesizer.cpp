#include "engine/platform/sdl/Synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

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

// The sine's series after its first term, from -1/3! to 1/13!.
constexpr double kSineSeries[] = {-1.0 / 6,     1.0 / 120,       -1.0 / 5040,
                                  1.0 / 362880, -1.0 / 39916800, 1.0 / 6227020800};

// sin(2 pi x) for x in [0, 1): folded onto the quarter wave around 0, where the series to the
// 13th power is within 1e-9 of it, several times quicker than std::sin.
double Sine(double x) {
    double y = x < 0.5 ? x : x - 1;
    if (y > 0.25)
        y = 0.5 - y;
    else if (y < -0.25)
        y = -0.5 - y;
    const double a = kTwoPi * y;
    const double a2 = a * a;
    double rest = 0;
    for (auto term = std::rbegin(kSineSeries); term != std::rend(kSineSeries); ++term)
        rest = a2 * (*term + rest);
    return a * (1 + rest);
}

// One note, sample by sample: its phase, its sweeping pitch and its noise carry over from one
// block to the next.
class NoteVoice {
public:
    NoteVoice(const SynthNote& note, std::uint32_t seed, std::size_t count, int sampleRate)
        : note_(&note), period_(1.0 / sampleRate), duration_(static_cast<double>(count) * period_),
          frequency_(note.frequency), noiseState_(seed | 1) {
        const double f0 = note.frequency;
        const double f1 = note.endFrequency > 0 ? note.endFrequency : f0;
        // Exponential: the pitch is multiplied by the same ratio every sample.
        if (f0 > 0 && f1 != f0 && note.duration > 0)
            ratio_ = std::pow(f1 / f0, period_ / note.duration);
        noise_ = NextNoise();
    }

    // Adds the note's next samples to out.
    void AddTo(float* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, ++sample_) {
            const double t = static_cast<double>(sample_) * period_;
            const double level = note_->volume * Level(note_->envelope, t, duration_);
            out[i] += static_cast<float>(level * Next());
        }
    }

private:
    // One sample, advancing the phase by one sample period.
    double Next() {
        double value = 0;
        switch (note_->waveform) {
        case Waveform::Sine:
            value = Sine(phase_);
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
        phase_ += frequency_ * period_;
        frequency_ *= ratio_;
        if (phase_ >= 1) {
            phase_ -= std::floor(phase_);
            if (note_->waveform == Waveform::Noise)
                noise_ = NextNoise();
        }
        return value;
    }

    double NextNoise() {
        // xorshift32: cheap and the same everywhere.
        noiseState_ ^= noiseState_ << 13;
        noiseState_ ^= noiseState_ >> 17;
        noiseState_ ^= noiseState_ << 5;
        return static_cast<double>(noiseState_) / 2147483647.5 - 1;
    }

    const SynthNote* note_;
    double period_;
    double duration_;
    double frequency_;
    double ratio_ = 1;
    double phase_ = 0;
    std::size_t sample_ = 0;
    std::uint32_t noiseState_;
    double noise_ = 0;
};

std::size_t Samples(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

// Room for one block of mono samples on the stack.
constexpr std::size_t kBlock = 1024;

// Where a note lies in the sound, in whole samples.
struct NoteSpan {
    const SynthNote* note;
    std::size_t first;
    std::size_t count;
    std::uint32_t seed;
};

} // namespace

struct Synthesizer::Track {
    std::vector<NoteSpan> notes;
    std::size_t next = 0; // the note playing now, or the next one to
    std::optional<NoteVoice> voice;

    // Adds the track's samples [from, to) of the sound to out, which starts at `from`.
    void AddTo(float* out, std::size_t from, std::size_t to, int sampleRate) {
        for (; next < notes.size(); ++next) {
            const NoteSpan& span = notes[next];
            if (span.first >= to)
                return;
            if (!voice)
                voice.emplace(*span.note, span.seed, span.count, sampleRate);
            const std::size_t begin = std::max(span.first, from);
            const std::size_t end = std::min(span.first + span.count, to);
            if (begin < end)
                voice->AddTo(out + (begin - from), end - begin);
            if (span.first + span.count > to)
                return; // goes on in the next block
            voice.reset();
        }
    }
};

Synthesizer::Synthesizer(const SynthSound& sound, int sampleRate) : sampleRate_(sampleRate) {
    // Notes start and last whole samples, rounded from their times, so that back-to-back notes
    // neither overlap nor leave a gap.
    std::uint32_t seed = 0x9E3779B9u;
    for (const auto& track : sound.tracks) {
        Track& laid = tracks_.emplace_back();
        double start = 0;
        for (const SynthNote& note : track) {
            seed = seed * 1664525u + 1013904223u;
            const std::size_t first = Samples(start, sampleRate);
            const std::size_t last = Samples(start + note.duration, sampleRate);
            laid.notes.push_back({&note, first, last - first, seed});
            start += static_cast<double>(note.duration) + note.rest;
        }
        frames_ = std::max(frames_, Samples(start, sampleRate));
    }
}

Synthesizer::~Synthesizer() = default;

std::size_t Synthesizer::Next(std::span<float> out) {
    const std::size_t count = std::min(out.size(), frames_ - position_);
    std::fill_n(out.begin(), count, 0.0f);
    const std::size_t end = position_ + count;
    for (Track& track : tracks_)
        track.AddTo(out.data(), position_, end, sampleRate_);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    position_ = end;
    return count;
}

std::size_t Synthesizer::NextPcm16(std::span<std::int16_t> out, int channels) {
    const auto width = static_cast<std::size_t>(std::max(channels, 1));
    std::array<float, kBlock> block;
    std::size_t written = 0;
    while (written < out.size() / width) {
        const std::size_t count =
            Next(std::span(block).first(std::min(kBlock, out.size() / width - written)));
        if (count == 0)
            break;
        for (std::size_t i = 0; i < count; ++i) {
            const auto v = static_cast<std::int16_t>(std::lround(block[i] * 32767));
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>((written + i) * width), width, v);
        }
        written += count;
    }
    return written;
}

std::vector<float> Synthesizer::Render(const SynthSound& sound, int sampleRate) {
    Synthesizer synth(sound, sampleRate);
    std::vector<float> out(synth.frames());
    synth.Next(out);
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
