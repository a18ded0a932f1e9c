/*
 * Checks how JSON becomes a bank of synthesised sounds and what message malformed input gives. One
 * test parses a valid document and follows its values into notes, tracks and lengths, comparing
 * omitted fields with default-constructed structs. The other runs once for each entry in a table
 * of bad documents and compares the full text of the DataError.
 */
#include "engine/platform/sdl/SoundBank.h"

#include "engine/anim/DataError.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

TEST(SoundBank, ReadsNotesTracksAndTheirDefaults) {
    const Json json = Json::parse(R"({
        "sfx_coin": { "notes": [
            { "wave": "sine", "note": "E6", "to": "B6", "duration": 0.12, "volume": 0.4,
              "envelope": { "attack": 0.002, "sustain": 0.6 } },
            { "rest": 0.05 },
            { "freq": 300, "to": 150, "duration": 0.2, "rest": 0.1 } ] },
        "music_day": { "repeat": true, "tracks": [
            [ { "wave": "triangle", "note": "C5", "duration": 0.25 } ],
            [ { "wave": "noise", "freq": 3000, "duration": 0.5 } ] ] }
    })");
    const SoundBank bank = SoundBank::Parse(json, "sounds.json");
    ASSERT_EQ(bank.size(), 2u);
    EXPECT_EQ(bank.Find("nothing"), nullptr);

    const SynthSound* coin = bank.Find("sfx_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->repeat);
    // A plain "notes" list is stored as a single track, so readers of a sound deal with tracks in
    // either form.
    ASSERT_EQ(coin->tracks.size(), 1u);
    ASSERT_EQ(coin->tracks[0].size(), 3u);
    const SynthNote& first = coin->tracks[0][0];
    EXPECT_EQ(first.waveform, Waveform::Sine);
    // Note names follow equal temperament from A4 = 440 Hz: E6 is 19 semitones up, 440 * 2^(19/12)
    // = 1318.51, and B6 is 26 up, giving 1975.53. The tolerance allows for the two decimals
    // written here.
    EXPECT_NEAR(first.frequency, 1318.51f, 0.01f);
    EXPECT_NEAR(first.endFrequency, 1975.53f, 0.01f);
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_FLOAT_EQ(first.envelope.attack, 0.002f);
    EXPECT_FLOAT_EQ(first.envelope.sustain, 0.6f);
    // A partial envelope replaces just the fields it names; decay and release keep their defaults.
    EXPECT_FLOAT_EQ(first.envelope.decay, Envelope{}.decay);
    EXPECT_FLOAT_EQ(first.envelope.release, Envelope{}.release);
    const SynthNote& pause = coin->tracks[0][1];
    // An entry with only "rest" needs neither a pitch nor a duration, and becomes a silent note of
    // zero duration.
    EXPECT_FLOAT_EQ(pause.duration, 0);
    EXPECT_FLOAT_EQ(pause.rest, 0.05f);
    const SynthNote& third = coin->tracks[0][2];
    // This note has no "wave", so it shows the default waveform.
    EXPECT_EQ(third.waveform, Waveform::Square);
    EXPECT_FLOAT_EQ(third.frequency, 300);
    EXPECT_FLOAT_EQ(third.endFrequency, 150);
    EXPECT_FLOAT_EQ(third.volume, SynthNote{}.volume);
    // Notes in a track play one after another and rests count towards the length, 0.47 in total.
    // The tolerance absorbs float rounding in the sum.
    EXPECT_NEAR(coin->length(), 0.12f + 0.05f + 0.2f + 0.1f, 1e-6);

    const SynthSound* music = bank.Find("music_day");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->repeat);
    ASSERT_EQ(music->tracks.size(), 2u);
    EXPECT_EQ(music->tracks[1][0].waveform, Waveform::Noise);
    // Tracks run side by side, so the length is that of the longest one: 0.5, not 0.25 + 0.5.
    EXPECT_FLOAT_EQ(music->length(), 0.5f);
}

struct BadBank {
    const char* json;
    const char* message;
};

class SoundBankErrors : public testing::TestWithParam<BadBank> {};

TEST_P(SoundBankErrors, NameTheFileThePathAndWhatWasExpected) {
    try {
        // The text must be well-formed JSON, because a syntax error from Json::parse is not a
        // DataError and would escape the catch below. FAIL is reached only if the bank accepts the
        // document.
        SoundBank::Parse(Json::parse(GetParam().json), "sounds.json");
        FAIL() << "parsed " << GetParam().json;
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Messages give the file, then a slash-separated path with array indices from zero, then the
// expectation. The case with both "notes" and "tracks" empty shows that the choice between them is
// checked before their contents. In the last case a duration of 0 is within the allowed 0 to 600,
// so the error names the sound /a: repeating is what needs a length above zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundBankErrors,
    testing::Values(
        BadBank{R"([])", "sounds.json: /: expected an object of clip id to sound"},
        BadBank{R"({"a": 3})", "sounds.json: /a: expected an object"},
        BadBank{R"({"a": {}})",
                "sounds.json: /a: expected exactly one of \"notes\" and \"tracks\""},
        BadBank{R"({"a": {"notes": [], "tracks": []}})",
                "sounds.json: /a: expected exactly one of \"notes\" and \"tracks\""},
        BadBank{R"({"a": {"notes": []}})", "sounds.json: /a/notes: expected an array of notes"},
        BadBank{R"({"a": {"tracks": [[]]}})",
                "sounds.json: /a/tracks/0: expected an array of notes"},
        BadBank{R"({"a": {"notes": [{"freq": 1, "duration": 1}], "loud": true}})",
                "sounds.json: /a/loud: unknown field (expected one of notes, tracks, repeat)"},
        BadBank{R"({"a": {"notes": [{"duration": 1}]}})",
                "sounds.json: /a/notes/0: expected exactly one of \"freq\" and \"note\""},
        BadBank{R"({"a": {"notes": [{"freq": 1, "note": "A4", "duration": 1}]}})",
                "sounds.json: /a/notes/0: expected exactly one of \"freq\" and \"note\""},
        BadBank{R"({"a": {"notes": [{"freq": 440}]}})",
                "sounds.json: /a/notes/0: expected a \"duration\""},
        BadBank{R"({"a": {"notes": [{"note": "H2", "duration": 1}]}})",
                "sounds.json: /a/notes/0/note: expected a note name such as \"A4\", \"C#5\" or "
                "\"Bb3\""},
        BadBank{R"({"a": {"notes": [{"freq": 440, "duration": -1}]}})",
                "sounds.json: /a/notes/0/duration: expected a number from 0 to 600"},
        BadBank{R"({"a": {"notes": [{"freq": 440, "duration": 1, "volume": 2}]}})",
                "sounds.json: /a/notes/0/volume: expected a number from 0 to 1"},
        BadBank{R"({"a": {"notes": [{"freq": "loud", "duration": 1}]}})",
                "sounds.json: /a/notes/0/freq: expected a number"},
        BadBank{R"({"a": {"notes": [{"wave": "saw", "freq": 4, "duration": 1}]}})",
                "sounds.json: /a/notes/0/wave: expected one of sine, square, triangle, noise"},
        BadBank{R"({"a": {"notes": [{"freq": 4, "duration": 1, "envelope": {"hold": 1}}]}})",
                "sounds.json: /a/notes/0/envelope/hold: unknown field (expected one of attack, "
                "decay, sustain, release)"},
        BadBank{R"({"a": {"notes": [{"freq": 4, "duration": 1, "envelope": {"sustain": 1.5}}]}})",
                "sounds.json: /a/notes/0/envelope/sustain: expected a number from 0 to 1"},
        BadBank{R"({"a": {"repeat": 1, "notes": [{"freq": 4, "duration": 1}]}})",
                "sounds.json: /a/repeat: expected true or false"},
        BadBank{R"({"a": {"repeat": true, "notes": [{"freq": 4, "duration": 0}]}})",
                "sounds.json: /a: expected a sound that lasts to repeat it"}));

} // namespace
} // namespace engine
