/*
 * Turns a JSON object of clip ids into a SoundBank of synthesizer sounds, checking the data
 * strictly as it goes. Parse hands each entry to a Reader, which descends from sound to tracks to
 * notes to envelope, passing along a JSON pointer that grows with every step. A value of the wrong
 * type or out of range, or an unknown field, throws a DataError naming the source and that
 * pointer. Each object's field names are checked before its values are looked up, and optional
 * fields left out keep the defaults of the struct being filled.
 */
#include "engine/platform/sdl/SoundBank.h"

#include "engine/anim/DataError.h"
#include "engine/platform/sdl/Synthesizer.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace engine {

namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

// Also the limit for rests and for an envelope's attack, decay and release.
constexpr float kLongestNote = 600; // seconds
constexpr float kHighestFrequency = 20000;

// The names are repeated in Wave's error message, so a new waveform goes in both places.
constexpr std::array<std::pair<std::string_view, Waveform>, 4> kWaveforms{{
    {"sine", Waveform::Sine},
    {"square", Waveform::Square},
    {"triangle", Waveform::Triangle},
    {"noise", Waveform::Noise},
}};

// Walks the bank, keeping where in the file it is so every error can say so.
class Reader {
public:
    explicit Reader(const std::string& where) : where_(where) {}

    SynthSound Sound(const Json& json, const Pointer& at) const {
        Fields(json, at, {"notes", "tracks", "repeat"});
        // The two are equal when both or neither are present, so one test rejects both mistakes.
        if (json.contains("notes") == json.contains("tracks"))
            Fail(at, "expected exactly one of \"notes\" and \"tracks\"");
        SynthSound sound;
        if (json.contains("repeat"))
            sound.repeat = Bool(json["repeat"], at / "repeat");
        if (json.contains("notes")) {
            // A lone "notes" list becomes a single track, so the result has the same form either
            // way.
            sound.tracks.push_back(Notes(json["notes"], at / "notes"));
        } else {
            const Json& tracks = json["tracks"];
            if (!tracks.is_array() || tracks.empty())
                Fail(at / "tracks", "expected an array of tracks");
            for (std::size_t i = 0; i < tracks.size(); ++i)
                sound.tracks.push_back(Notes(tracks[i], at / "tracks" / i));
        }
        // Repeating needs a length above zero; this can only be tested once all the tracks are
        // read.
        if (sound.repeat && !(sound.length() > 0))
            Fail(at, "expected a sound that lasts to repeat it");
        return sound;
    }

    // Being noreturn lets Wave and Pitch end in a call to it without returning a value. The
    // document's root has an empty pointer, shown as "/".
    [[noreturn]] void Fail(const Pointer& at, const std::string& what) const {
        throw DataError(where_ + ": " + (at.empty() ? "/" : at.to_string()) + ": " + what);
    }

private:
    std::vector<SynthNote> Notes(const Json& json, const Pointer& at) const {
        if (!json.is_array() || json.empty())
            Fail(at, "expected an array of notes");
        std::vector<SynthNote> notes;
        for (std::size_t i = 0; i < json.size(); ++i)
            notes.push_back(Note(json[i], at / i));
        return notes;
    }

    SynthNote Note(const Json& json, const Pointer& at) const {
        Fields(json, at, {"wave", "freq", "note", "to", "duration", "volume", "rest", "envelope"});
        SynthNote note;
        if (json.contains("rest"))
            note.rest = Number(json["rest"], at / "rest", 0, kLongestNote);
        // A note of nothing but a rest is a pause in its track.
        if (json.size() == 1 && json.contains("rest")) {
            // {"rest": 0.5} gives a silent note of no duration followed by its rest, and returns
            // before a pitch or duration is demanded.
            note.duration = 0;
            note.volume = 0;
            return note;
        }
        if (json.contains("freq") == json.contains("note"))
            Fail(at, "expected exactly one of \"freq\" and \"note\"");
        note.frequency = json.contains("freq")
                             ? Number(json["freq"], at / "freq", 0, kHighestFrequency)
                             : Pitch(json["note"], at / "note");
        // The end of a slide may be a note name or a frequency, told apart by the JSON type alone.
        if (json.contains("to"))
            note.endFrequency = json["to"].is_string()
                                    ? Pitch(json["to"], at / "to")
                                    : Number(json["to"], at / "to", 0, kHighestFrequency);
        if (json.contains("wave"))
            note.waveform = Wave(json["wave"], at / "wave");
        if (!json.contains("duration"))
            Fail(at, "expected a \"duration\"");
        note.duration = Number(json["duration"], at / "duration", 0, kLongestNote);
        if (json.contains("volume"))
            note.volume = Number(json["volume"], at / "volume", 0, 1);
        if (json.contains("envelope"))
            note.envelope = Shape(json["envelope"], at / "envelope");
        return note;
    }

    Envelope Shape(const Json& json, const Pointer& at) const {
        Fields(json, at, {"attack", "decay", "sustain", "release"});
        Envelope e;
        if (json.contains("attack"))
            e.attack = Number(json["attack"], at / "attack", 0, kLongestNote);
        if (json.contains("decay"))
            e.decay = Number(json["decay"], at / "decay", 0, kLongestNote);
        if (json.contains("sustain"))
            e.sustain = Number(json["sustain"], at / "sustain", 0, 1);
        if (json.contains("release"))
            e.release = Number(json["release"], at / "release", 0, kLongestNote);
        return e;
    }

    Waveform Wave(const Json& json, const Pointer& at) const {
        if (json.is_string())
            for (const auto& [name, wave] : kWaveforms)
                if (json.get_ref<const std::string&>() == name)
                    return wave;
        Fail(at, "expected one of sine, square, triangle, noise");
    }

    // Accepts just the names NoteFrequency can resolve; the frequency it returns is not held to
    // kHighestFrequency.
    float Pitch(const Json& json, const Pointer& at) const {
        if (json.is_string())
            if (auto f = Synthesizer::NoteFrequency(json.get_ref<const std::string&>()))
                return *f;
        Fail(at, "expected a note name such as \"A4\", \"C#5\" or \"Bb3\"");
    }

    float Number(const Json& json, const Pointer& at, float low, float high) const {
        if (!json.is_number())
            Fail(at, "expected a number");
        const double v = json.get<double>();
        // Both bounds are allowed. NaN would pass the two comparisons, so isfinite has to catch
        // it, and the test is made on the double before it narrows to float.
        if (!std::isfinite(v) || v < low || v > high)
            Fail(at, "expected a number from " + Text(low) + " to " + Text(high));
        return static_cast<float>(v);
    }

    bool Bool(const Json& json, const Pointer& at) const {
        if (!json.is_boolean())
            Fail(at, "expected true or false");
        return json.get<bool>();
    }

    // Rejecting unknown keys makes a misspelt optional field an error instead of a silent default.
    // It also guarantees an object, which the callers' lookups by key rely on.
    void Fields(const Json& json, const Pointer& at,
                std::initializer_list<std::string_view> known) const {
        if (!json.is_object())
            Fail(at, "expected an object");
        for (const auto& [key, value] : json.items()) {
            bool found = false;
            for (std::string_view k : known)
                found = found || k == key;
            if (!found) {
                std::string names;
                for (std::string_view k : known)
                    names.append(names.empty() ? "" : ", ").append(k);
                Fail(at / key, "unknown field (expected one of " + names + ")");
            }
        }
    }

    static std::string Text(float v) {
        // to_string writes six decimals: 600 becomes "600.000000", then "600.", then "600". The
        // point stops the erase, so the zeros of 600 itself survive.
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }

    // A reference, so the string must outlive the Reader.
    const std::string& where_;
};

} // namespace

// The first error throws out of here, so a caller gets a complete bank or none. An empty object
// gives an empty bank.
SoundBank SoundBank::Parse(const nlohmann::json& json, const std::string& where) {
    Reader reader(where);
    if (!json.is_object())
        reader.Fail(Pointer(), "expected an object of clip id to sound");
    SoundBank bank;
    for (const auto& [id, sound] : json.items())
        bank.Add(id, reader.Sound(sound, Pointer() / id));
    return bank;
}

} // namespace engine
