/*
 * Turns JSON into clips in a single descent that checks each value as it is read and throws
 * DataError at the first problem, so a caller gets a complete result or none. A Reader carries the
 * source name, while the JSON path is passed down and extended at each level to locate errors. The
 * clip's length is read before its tracks and events, because their times are checked against it.
 */
#include "engine/anim/ClipParser.h"

#include "engine/anim/DataError.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace engine {

namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

// Serves both the lookup and the list of names in its error message. The array size must equal the
// number of rows: a spare row would have an empty name and make "" a valid property.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 8> kProperties{{
    {"offsetX", AnimatedProperty::OffsetX},
    {"offsetY", AnimatedProperty::OffsetY},
    {"scaleX", AnimatedProperty::ScaleX},
    {"scaleY", AnimatedProperty::ScaleY},
    {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation},
    {"alpha", AnimatedProperty::Alpha},
    {"active", AnimatedProperty::Active},
}};

std::string Join(std::initializer_list<std::string_view> names) {
    std::string out;
    for (std::string_view n : names)
        out.append(out.empty() ? "" : ", ").append(n);
    return out;
}

std::string PropertyNames() {
    std::string out;
    for (const auto& [name, property] : kProperties)
        out.append(out.empty() ? "" : ", ").append(name);
    return out;
}

// Expects a JSON integer. Unsigned values are compared as unsigned, since converting first could
// wrap: 18446744073709551615 would turn into -1 and pass.
bool FitsInt(const Json& json) {
    if (json.is_number_unsigned())
        return json.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    const std::int64_t v = json.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Stream formatting keeps messages short: 0.5 prints as 0.5, where std::to_string would give
// 0.500000.
std::string Number(float value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

// Walks one clip, keeping where in the file it is so every error can say so.
class Reader {
public:
    // Keeps a reference, not a copy, so the string must outlive the reader.
    explicit Reader(const std::string& where) : where_(where) {}

    AnimationClip Clip(const Json& json, const Pointer& at, const std::string& name) const {
        Fields(json, at, {"length", "loop", "tracks", "events"});
        AnimationClip clip;
        clip.name = name;
        clip.length = Length(Required(json, at, "length"), at / "length");
        clip.loop = json.contains("loop") && Bool(json["loop"], at / "loop");
        // A length of 0 is accepted for a clip that plays once, but looping divides the playhead
        // by the length to find its cycle.
        if (clip.loop && clip.length <= 0)
            Fail(at / "length", "expected a length above 0 for a looping clip");
        if (json.contains("tracks"))
            clip.tracks = Tracks(json["tracks"], at / "tracks", clip.length);
        if (json.contains("events"))
            clip.events = Events(json["events"], at / "events", clip.length);
        return clip;
    }

    // Being noreturn lets value-returning functions such as Property and Arg end in a call to it.
    // The root pointer is an empty string, so it is printed as "/".
    [[noreturn]] void Fail(const Pointer& at, const std::string& what) const {
        const std::string path = at.empty() ? "/" : at.to_string();
        throw DataError(where_ + ": " + path + ": " + what);
    }

private:
    void Fields(const Json& json, const Pointer& at,
                std::initializer_list<std::string_view> allowed) const {
        // This check comes before any lookup by key, so callers can use contains and operator[]
        // afterwards knowing they hold an object.
        if (!json.is_object())
            Fail(at, "expected an object");
        for (const auto& [key, value] : json.items()) {
            bool known = false;
            for (std::string_view a : allowed)
                known = known || key == a;
            if (!known)
                Fail(at / key, "unknown field (expected one of " + Join(allowed) + ")");
        }
    }

    // The presence check must come first, because operator[] on a const json has no defined result
    // for a missing key. The returned reference points into the caller's document.
    const Json& Required(const Json& json, const Pointer& at, const char* key) const {
        if (!json.contains(key))
            Fail(at, std::string("missing field '") + key + "'");
        return json[key];
    }

    float Float(const Json& json, const Pointer& at) const {
        if (!json.is_number())
            Fail(at, "expected a number");
        const double d = json.get<double>();
        // Checked as a double before narrowing, because converting a value outside float's range
        // is undefined. For example, 1e39 is rejected here.
        if (std::abs(d) > std::numeric_limits<float>::max())
            Fail(at, "expected a number within the range of a float");
        return static_cast<float>(d);
    }

    bool Bool(const Json& json, const Pointer& at) const {
        if (!json.is_boolean())
            Fail(at, "expected true or false");
        return json.get<bool>();
    }

    const std::string& String(const Json& json, const Pointer& at) const {
        if (!json.is_string())
            Fail(at, "expected a string");
        return json.get_ref<const std::string&>();
    }

    const Json& Array(const Json& json, const Pointer& at) const {
        if (!json.is_array())
            Fail(at, "expected an array");
        return json;
    }

    float Length(const Json& json, const Pointer& at) const {
        const float length = Float(json, at);
        if (length < 0)
            Fail(at, "expected a length of 0 or more");
        return length;
    }

    // A time inside the clip and not before the previous key or event.
    float Time(const Json& json, const Pointer& at, float length, std::optional<float> previous,
               const char* what) const {
        const float time = Float(json, at);
        if (time < 0)
            Fail(at, "expected a time of 0 or more");
        // Both ends are inclusive: in a clip of length 2, times 0 and 2 pass and 2.5 fails.
        if (time > length)
            Fail(at, "expected a time within the clip's length of " + Number(length));
        // Equal times are allowed, which is how a track makes a jump: with keys (1, 0) and (1, 5),
        // sampling at 1 gives 5.
        if (previous && time < *previous)
            Fail(at, std::string(what) + " out of order: expected a time of at least " +
                         Number(*previous));
        return time;
    }

    std::vector<AnimationTrack> Tracks(const Json& json, const Pointer& at, float length) const {
        std::vector<AnimationTrack> tracks;
        // Array runs in the loop condition, so the type is checked before the first index, and an
        // empty array gives no tracks.
        for (std::size_t i = 0; i < Array(json, at).size(); ++i)
            tracks.push_back(Track(json[i], at / i, length));
        return tracks;
    }

    AnimationTrack Track(const Json& json, const Pointer& at, float length) const {
        Fields(json, at, {"target", "property", "keys"});
        AnimationTrack track;
        if (json.contains("target"))
            track.target = Target(json["target"], at / "target");
        track.property = Property(Required(json, at, "property"), at / "property");
        track.keys = Keys(Required(json, at, "keys"), at / "keys", length);
        return track;
    }

    std::string Target(const Json& json, const Pointer& at) const {
        const std::string& path = String(json, at);
        // Rejects "/a", "a/" and "a//b". An empty string passes all three tests, so it stays valid
        // as the object itself.
        const bool emptyPart =
            path.starts_with('/') || path.ends_with('/') || path.find("//") != std::string::npos;
        if (emptyPart)
            Fail(at, "expected a child path such as \"panel/label\" (or \"\" for the object)");
        return path;
    }

    AnimatedProperty Property(const Json& json, const Pointer& at) const {
        const std::string& name = String(json, at);
        for (const auto& [known, property] : kProperties)
            if (name == known)
                return property;
        Fail(at, "unknown property '" + name + "' (expected one of " + PropertyNames() + ")");
    }

    std::vector<Keyframe> Keys(const Json& json, const Pointer& at, float length) const {
        // A track without keys would sample as 0, which on a scale track would collapse its
        // target.
        if (Array(json, at).empty())
            Fail(at, "expected at least one key");
        std::vector<Keyframe> keys;
        for (std::size_t i = 0; i < json.size(); ++i) {
            const Pointer key = at / i;
            Fields(json[i], key, {"time", "value"});
            // Stays empty for the first key, which then has only the clip's range to satisfy;
            // later keys are compared with the one just stored.
            std::optional<float> previous;
            if (!keys.empty())
                previous = keys.back().time;
            const float time =
                Time(Required(json[i], key, "time"), key / "time", length, previous, "keys");
            keys.push_back({time, Float(Required(json[i], key, "value"), key / "value")});
        }
        return keys;
    }

    std::vector<AnimationEvent> Events(const Json& json, const Pointer& at, float length) const {
        std::vector<AnimationEvent> events;
        for (std::size_t i = 0; i < Array(json, at).size(); ++i) {
            std::optional<float> previous;
            if (!events.empty())
                previous = events.back().time;
            // Events sharing a time keep their order in the file, which is also the order the
            // player walks them in.
            events.push_back(Event(json[i], at / i, length, previous));
        }
        return events;
    }

    AnimationEvent Event(const Json& json, const Pointer& at, float length,
                         std::optional<float> previous) const {
        Fields(json, at, {"time", "operation", "arg"});
        AnimationEvent event;
        event.time = Time(Required(json, at, "time"), at / "time", length, previous, "events");
        event.operation = String(Required(json, at, "operation"), at / "operation");
        if (event.operation.empty())
            Fail(at / "operation", "expected an operation name");
        // Without this field the event keeps a default-constructed OpArg.
        if (json.contains("arg"))
            event.arg = Arg(json["arg"], at / "arg");
        return event;
    }

    // JSON integers become int arguments, other numbers float, strings string.
    OpArg Arg(const Json& json, const Pointer& at) const {
        if (json.is_string())
            return json.get<std::string>();
        // Must come before the general number test, which integers also satisfy. So 2 becomes an
        // int and 2.0 a float; true, null, arrays and objects reach the failure at the end.
        if (json.is_number_integer()) {
            if (!FitsInt(json))
                Fail(at, "expected an integer within the range of an int");
            return static_cast<int>(json.get<std::int64_t>());
        }
        if (json.is_number())
            return Float(json, at);
        Fail(at, "expected a number or a string");
    }

    const std::string& where_;
};

} // namespace

AnimationClip ClipParser::ParseClip(const nlohmann::json& json, const std::string& where,
                                    const std::string& name) {
    // The temporary reader lives until the call returns, and the clip holds copies of its strings,
    // so nothing in the result refers back to the JSON.
    return Reader(where).Clip(json, Pointer(), name);
}

ClipLibrary ClipParser::ParseClips(const nlohmann::json& json, const std::string& where) {
    const Reader reader(where);
    if (!json.is_object())
        reader.Fail(Pointer(), "expected an object of clip names to clips");
    ClipLibrary clips;
    for (const auto& [name, clip] : json.items()) {
        if (name.empty())
            reader.Fail(Pointer() / name, "expected a clip name");
        // Clips are shared as const, so players can hold the same one without copying it and keep
        // it alive after the library is gone. The key is also stored as the clip's own name.
        clips.emplace(
            name, std::make_shared<const AnimationClip>(reader.Clip(clip, Pointer() / name, name)));
    }
    return clips;
}

} // namespace engine
