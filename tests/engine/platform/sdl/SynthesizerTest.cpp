/*
 * Tests the synthesizer by measuring what it renders: length, pitch, loudness, clipping, noise and
 * the frequencies of note names. Helpers build notes and sounds, and two meters count cycles and
 * find the peak within a time window. Render gives a whole sound as floats and serves as the
 * reference for the streaming calls, Next and NextPcm16, which keep their position between calls
 * and must give the same samples however the sound is cut up.
 */
#include "engine/platform/sdl/Synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
namespace {

// Durations in the tests are picked to give whole sample counts at this rate, for example 0.125 s
// is 1000 samples.
constexpr int kRate = 8000;
constexpr double kTwoPi = 6.283185307179586;

// The default envelope has no attack, decay or release and sustains at full level, so a note keeps
// its volume from the first sample to the last.
SynthNote Tone(Waveform wave, float frequency, float duration, float volume = 1,
               Envelope envelope = {0, 0, 1, 0}) {
    SynthNote n;
    n.waveform = wave;
    n.frequency = frequency;
    n.duration = duration;
    n.volume = volume;
    n.envelope = envelope;
    return n;
}

SynthSound OneNote(const SynthNote& note) {
    return SynthSound{{{note}}, false};
}

// Sign changes from negative to non-negative in [from, to) seconds: the cycles there.
int Cycles(const std::vector<float>& s, double from, double to) {
    int count = 0;
    const auto a = static_cast<std::size_t>(from * kRate);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
    // Starts at sample 1 at the earliest because each step looks at the sample before it. A wave
    // that begins at zero therefore does not have its first cycle counted.
    for (std::size_t i = std::max<std::size_t>(a, 1); i < b; ++i)
        count += s[i - 1] < 0 && s[i] >= 0;
    return count;
}

float Peak(const std::vector<float>& s, double from, double to) {
    float peak = 0;
    // The window is cut at the end of the sound; one that lies wholly beyond it gives a peak of 0.
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
    for (auto i = static_cast<std::size_t>(from * kRate); i < b; ++i)
        peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

TEST(Synthesizer, LastsAsLongAsItsLongestTrackRestsIncluded) {
    SynthNote a = Tone(Waveform::Square, 440, 0.25f);
    a.rest = 0.25f;
    const SynthNote b = Tone(Waveform::Sine, 220, 0.125f);
    // Note a takes 0.5 s with its rest, 4000 samples, and b takes 1000. Notes in a track add up
    // and tracks run side by side: a beside five b's is the larger of 4000 and 5000. The 8000 of
    // {a, a} shows that a rest after the last note counts too.
    const struct {
        SynthSound sound;
        std::size_t samples;
    } cases[] = {
        {OneNote(b), 1000},
        {SynthSound{{{a, b}}, false}, 5000},
        {SynthSound{{{a}, {b, b, b, b, b}}, false}, 5000},
        {SynthSound{{{b}, {a, a}}, false}, 8000},
        {SynthSound{}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Synthesizer::Render(c.sound, kRate).size(), c.samples);
        EXPECT_NEAR(c.sound.length() * kRate, static_cast<float>(c.samples), 1e-3);
    }
}

TEST(Synthesizer, PeriodicWavesHaveTheirPitch) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle})
        for (float hz : {110.0f, 440.0f, 1000.0f}) {
            const std::vector<float> s = Synthesizer::Render(OneNote(Tone(wave, hz, 1)), kRate);
            // The tolerance of 2 covers the uncounted first cycle and a crossing that falls on the
            // window's edge.
            EXPECT_NEAR(Cycles(s, 0, 1), hz, 2) << static_cast<int>(wave) << " at " << hz;
            EXPECT_NEAR(Peak(s, 0, 1), 1, 0.01);
        }
}

TEST(Synthesizer, SweepsExponentiallyFromTheStartToTheEndFrequency) {
    SynthNote up = Tone(Waveform::Sine, 200, 1);
    up.endFrequency = 800;
    // At time t the frequency is 200 * 4^t. In the first tenth of a second it climbs from 200 to
    // about 230 Hz and averages about 1.07 times the start, which gives some 21 cycles.
    const std::vector<float> s = Synthesizer::Render(OneNote(up), kRate);
    // Half way through an exponential sweep of two octaves is one octave up: 400 Hz.
    EXPECT_NEAR(Cycles(s, 0, 0.1), 200 * 0.1 * 1.07, 3);
    // A linear sweep would be at 500 Hz here and give about 50 cycles, well outside the tolerance.
    EXPECT_NEAR(Cycles(s, 0.45, 0.55), 400 * 0.1, 3);
    EXPECT_NEAR(Cycles(s, 0.9, 1.0), 800 * 0.1 * 0.97, 3);
}

TEST(Synthesizer, FollowsTheEnvelope) {
    // 0.1 s attack, 0.1 s decay to half, sustain, 0.2 s release in a 1 s note at volume 0.8.
    const SynthNote note = Tone(Waveform::Square, 1000, 1, 0.8f, {0.1f, 0.1f, 0.5f, 0.2f});
    const std::vector<float> s = Synthesizer::Render(OneNote(note), kRate);
    // At 0.15 s the decay is half way from 1 to 0.5, so the level is 0.75 * 0.8 = 0.6. The release
    // starts at 0.8 s from 0.4, so at 0.9 s half of that is left.
    const struct {
        double at;
        float level;
    } points[] = {{0.05, 0.4f}, {0.1, 0.8f}, {0.15, 0.6f}, {0.5, 0.4f}, {0.9, 0.2f}};
    // A square wave stays at plus or minus its level, so the peak of a 4 ms window reads the
    // envelope directly. The steepest slope, the attack, moves 0.016 in the 2 ms to either side,
    // which fits within 0.02.
    for (const auto& p : points)
        EXPECT_NEAR(Peak(s, p.at - 0.002, p.at + 0.002), p.level, 0.02) << p.at;
    EXPECT_LT(Peak(s, 0.998, 1.0), 0.01);
}

TEST(Synthesizer, RestsAreSilentAndTracksAddUp) {
    SynthNote first = Tone(Waveform::Square, 500, 0.1f, 0.25f);
    first.rest = 0.1f;
    const SynthNote second = Tone(Waveform::Square, 500, 0.1f, 0.25f);
    const std::vector<float> s =
        Synthesizer::Render(SynthSound{{{first, second}, {second}}, false}, kRate);
    EXPECT_NEAR(Peak(s, 0, 0.1), 0.5, 1e-3); // both tracks, in phase
    // The first track is resting and the second has ended, so the samples are exactly zero, not
    // merely small.
    EXPECT_EQ(Peak(s, 0.1, 0.2), 0.0f);
    EXPECT_NEAR(Peak(s, 0.2, 0.3), 0.25, 1e-3);
}

TEST(Synthesizer, LoudTracksClipRatherThanWrap) {
    const SynthNote loud = Tone(Waveform::Square, 100, 0.1f, 1);
    const std::vector<float> s =
        Synthesizer::Render(SynthSound{{{loud}, {loud}, {loud}}, false}, kRate);
    // The three tracks add up to 3 and -3 at their peaks, and the output must be held at the
    // limits.
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 1.0f);
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -1.0f);
}

TEST(Synthesizer, NoiseIsBoundedCentredAndTheSameEveryTime) {
    const SynthSound hiss = OneNote(Tone(Waveform::Noise, 4000, 1, 0.5f));
    const std::vector<float> s = Synthesizer::Render(hiss, kRate);
    // Noise has to be repeatable: two separate renders of one sound are compared sample by sample.
    EXPECT_EQ(s, Synthesizer::Render(hiss, kRate));
    EXPECT_LE(Peak(s, 0, 1), 0.5f);
    EXPECT_GT(Peak(s, 0, 1), 0.45f);
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    EXPECT_NEAR(mean, 0, 0.03);
    // Each value holds for one period of its frequency: two samples at 4 kHz.
    int changes = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        changes += s[i] != s[i - 1];
    EXPECT_NEAR(changes, 4000, 40);
}

TEST(Synthesizer, SinesAreTheSineOfTheirPhase) {
    // The rates include one that does not divide the sample rate and one just below half of it.
    // Comparing with the exact phase over 4000 samples would reveal an error that builds up from
    // sample to sample.
    for (float hz : {1.0f, 437.3f, 1999.0f, 3999.0f}) {
        const std::vector<float> s =
            Synthesizer::Render(OneNote(Tone(Waveform::Sine, hz, 0.5f)), kRate);
        double worst = 0;
        for (std::size_t i = 0; i < s.size(); ++i)
            worst = std::max(worst, std::fabs(s[i] - std::sin(kTwoPi * hz * i / kRate)));
        EXPECT_LT(worst, 1e-6) << hz;
    }
}

// Every kind of note at once: a sweep, noise, a rest, envelopes, three tracks that clip.
SynthSound Busy() {
    SynthNote sweep = Tone(Waveform::Sine, 300, 0.31f, 0.6f, {0.01f, 0.05f, 0.5f, 0.1f});
    sweep.endFrequency = 1200;
    sweep.rest = 0.07f;
    const SynthNote hiss = Tone(Waveform::Noise, 2500, 0.2f, 0.5f);
    const SynthNote loud = Tone(Waveform::Square, 220, 0.45f, 0.9f);
    const SynthNote low = Tone(Waveform::Triangle, 110, 0.6f, 0.4f);
    // The tracks last about 0.96, 1.05 and 0.65 s, so their notes change and end at different
    // moments and block edges fall in the middle of them.
    return SynthSound{{{sweep, hiss, sweep}, {loud, low}, {hiss, loud}}, false};
}

TEST(Synthesizer, RendersTheSameInBlocksOfAnySize) {
    const SynthSound sound = Busy();
    const std::vector<float> whole = Synthesizer::Render(sound, kRate);
    // The sound is about 8400 samples long, so the sizes range from one sample per call to
    // everything in a single call.
    for (std::size_t block : {1, 7, 640, 999, 100000}) {
        Synthesizer synth(sound, kRate);
        std::vector<float> pieces;
        std::vector<float> out(block);
        while (!synth.done()) {
            const std::size_t count = synth.Next(out);
            // Stops the test if a call makes no progress, since the loop would otherwise never
            // end.
            ASSERT_GT(count, 0u);
            // The last block is usually only partly filled; what lies past count is left over from
            // earlier and must not be copied.
            pieces.insert(pieces.end(), out.begin(), out.begin() + count);
        }
        EXPECT_EQ(pieces, whole) << "blocks of " << block;
        EXPECT_EQ(synth.Next(out), 0u);
    }
}

TEST(Synthesizer, Writes16BitSamplesOnEveryChannel) {
    const SynthSound sound = Busy();
    const std::vector<float> mono = Synthesizer::Render(sound, kRate);
    for (int channels : {1, 2}) {
        Synthesizer synth(sound, kRate);
        ASSERT_EQ(synth.frames(), mono.size());
        std::vector<std::int16_t> pcm(synth.frames() * channels);
        std::size_t frame = 0;
        while (frame < synth.frames()) {
            // Odd pieces, larger and smaller than the renderer's own blocks.
            const std::size_t piece = frame % 2 ? 333 : 2500;
            const std::size_t count = std::min(piece, synth.frames() - frame);
            // The call counts in frames but the span in samples, so both the offset and the length
            // are multiplied by the channel count.
            frame += synth.NextPcm16(std::span(pcm).subspan(frame * channels, count * channels),
                                     channels);
        }
        // Each channel carries the same mono value. Full scale 1 becomes 32767 and -1 becomes
        // -32767, with halves rounded away from zero.
        for (std::size_t i = 0; i < mono.size(); ++i)
            for (int c = 0; c < channels; ++c)
                ASSERT_EQ(pcm[i * channels + c], std::lround(mono[i] * 32767))
                    << "frame " << i << " channel " << c << " of " << channels;
    }
}

// A name is a capital letter, an optional # or b, and an octave from -1 to 9. Octaves change at C,
// so Cb4 is the same pitch as B3. C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626.
TEST(Synthesizer, NamesNotesOnTheEqualTemperedScale) {
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"A4", 440.0f},        {"A5", 880.0f},      {"A3", 220.0f},        {"C4", 261.626f},
        {"C#4", 277.183f},     {"Db4", 277.183f},   {"B3", 246.942f},      {"Cb4", 246.942f},
        {"E6", 1318.51f},      {"C-1", 8.1758f},    {"G9", 12543.85f},     {"H4", std::nullopt},
        {"a4", std::nullopt},  {"A", std::nullopt}, {"A10", std::nullopt}, {"A#", std::nullopt},
        {"A-2", std::nullopt}, {"", std::nullopt},  {"C#x", std::nullopt},
    };
    for (const auto& [name, hz] : cases) {
        const std::optional<float> got = Synthesizer::NoteFrequency(name);
        ASSERT_EQ(got.has_value(), hz.has_value()) << name;
        if (hz) {
            // The tolerance is relative, 0.044 Hz at A4, so low and high notes are held to the
            // same precision.
            EXPECT_NEAR(*got, *hz, *hz * 1e-4) << name;
        }
    }
}

} // namespace
} // namespace engine
