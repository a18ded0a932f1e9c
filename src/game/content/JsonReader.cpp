/*
 * Turns the text of a content file into a Json document, and the document's values into checked
 * C++ ones. ReadContentFile loads the bytes and hands them to ParseContentJson, where StrictSax
 * builds the tree and refuses what must not get further. The JsonReader methods then each take a
 * value with its pointer and return it converted or throw a ContentError. The pointer serves only
 * the message, and nothing compares it with the value, so callers must keep the two in step.
 */
#include "game/content/JsonReader.h"

#include "engine/core/FileText.h"
#include "game/content/ContentLimits.h"

#include "game/content/ContentError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace game {

namespace {

std::string Join(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names)
        out.append(out.empty() ? "" : ", ").append(n);
    return out;
}

// "line 3, column 12" of a byte position as the parser counts it (bytes read so far).
std::string LineAndColumn(const std::string& text, std::size_t position) {
    // Clamped, because an error at the end of the input may be given a position past the last
    // byte.
    const std::size_t end = std::min(position, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i + 1 < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // Columns count bytes, so a character of two bytes moves the column by two. The fallback of 1
    // applies when nothing was read at all.
    const std::size_t column = end > lineStart ? end - lineStart : 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its "[json.exception.parse_error.101] parse error at line 3,
// column 12: " prefix, which the message gives in its own form.
std::string ParserDetail(const std::string& what) {
    // Each prefix is cut only if both its start and its end mark are found; a message of another
    // form comes through as it is.
    std::string detail = what;
    if (detail.starts_with("[json.exception.")) {
        const std::size_t close = detail.find("] ");
        if (close != std::string::npos)
            detail = detail.substr(close + 2);
    }
    if (detail.starts_with("parse error")) {
        const std::size_t colon = detail.find(": ");
        if (colon != std::string::npos)
            detail = detail.substr(colon + 2);
    }
    return detail;
}

// Builds the document like the library's own reader, and also knows at every moment where in
// it the parser is, so that a duplicate key or a number too large for a double can be named by
// its path.
class StrictSax : public nlohmann::json_sax<Json> {
public:
    // Keeps references to both strings, so they must live until the parse is over.
    StrictSax(const std::string& text, const std::string& file) : text_(text), file_(file) {}

    Json result;

    // Returning true tells the parser to go on. Refusals leave by exception and not by returning
    // false.
    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(value); }
    bool binary(binary_t& value) override { return Add(Json::binary(value)); }

    bool start_object(std::size_t) override {
        // Checked before the container is placed, so one that is too deep never enters the tree.
        Deeper();
        Json* made = Place(Json::object());
        frames_.push_back({made, false, {}, {}});
        return true;
    }
    bool key(string_t& value) override {
        Frame& frame = frames_.back();
        // Path(false) stops at the object itself and the repeated key is appended to it: {"a": 1,
        // "a": 2} fails at /a instead of quietly keeping one of the values.
        if (!frame.keys.insert(value).second)
            throw ContentError(file_ + ": " + PointerText(Path(false) / value) +
                               ": the key appears twice in this object (expected each once)");
        frame.key = value;
        return true;
    }
    bool end_object() override {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Deeper();
        Json* made = Place(Json::array());
        frames_.push_back({made, true, {}, {}});
        return true;
    }
    bool end_array() override {
        frames_.pop_back();
        return true;
    }

    // Both ways out throw, which is why ParseContentJson does not look at the result of sax_parse.
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) override {
        const std::string where = LineAndColumn(text_, position);
        if (ex.id == 406) // a number beyond the range of a double
            throw ContentError(file_ + ": " + PointerText(Path(true)) +
                               ": expected a finite number, not " + token + " (" + where + ")");
        throw ContentError(file_ + ": " + where + ": invalid JSON: " + ParserDetail(ex.what()));
    }

private:
    // A hundred containers may be open at once; the 101st is refused, as frames_ then already
    // holds 100.
    static constexpr std::size_t kMostDepth = 100;

    struct Frame {
        // Points into result. It stays valid because a container gains no element while one of its
        // children is open, so no growing array can move that child.
        Json* value;
        bool array;
        // The key whose value is being read, or was read last; it and the set below stay empty for
        // an array.
        std::string key;
        std::unordered_set<std::string> keys;
    };

    // The readers of the files and the scene built from them recurse into every level: a file
    // nested far beyond any content's needs would overflow the stack instead of being refused.
    void Deeper() const {
        if (frames_.size() >= kMostDepth)
            throw ContentError(file_ + ": " + PointerText(Path(true)) + ": expected at most " +
                               std::to_string(kMostDepth) + " levels of nesting");
    }

    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }

    // Stores a value in the innermost open container, or as the document itself when none is open.
    // The returned address is what a new frame keeps; plain values ignore it.
    Json* Place(Json value) {
        if (frames_.empty()) {
            result = std::move(value);
            return &result;
        }
        Frame& frame = frames_.back();
        if (frame.array) {
            frame.value->push_back(std::move(value));
            return &frame.value->back();
        }
        // Creates the slot under the latest key. key() has refused repeats, so no earlier value is
        // overwritten.
        Json& slot = (*frame.value)[frame.key];
        slot = std::move(value);
        return &slot;
    }

    // The path of the value the parser is reading now, or of the container it is in.
    JsonPointer Path(bool value) const {
        JsonPointer at;
        // Path(false) needs at least one open frame, or the subtraction would wrap around. key()
        // is its only caller and runs inside an object.
        const std::size_t depth = value ? frames_.size() : frames_.size() - 1;
        for (std::size_t i = 0; i < depth; ++i) {
            const Frame& frame = frames_[i];
            if (!frame.array) {
                at /= frame.key;
                continue;
            }
            // An outer array already holds the container being read; the innermost one does
            // not yet hold the value being read.
            const std::size_t size = frame.value->size();
            // While {"a": [1, {"b": is being read, the array already holds two elements and is not
            // innermost, so its index is 1 and the path is /a/1/b. An innermost array with two
            // elements is about to get index 2.
            at /= (i + 1 < frames_.size() && size > 0) ? size - 1 : size;
        }
        return at;
    }

    const std::string& text_;
    const std::string& file_;
    std::vector<Frame> frames_;
};

} // namespace

std::string PointerText(const JsonPointer& at) {
    // The library prints the pointer to the whole document as an empty text. ContentLookup::Fail
    // recognises the "/" used instead and joins longer paths to it.
    return at.empty() ? "/" : at.to_string();
}

Json ParseContentJson(const std::string& text, const std::string& file) {
    StrictSax sax(text, file);
    Json::sax_parse(text, &sax);
    // A member is not moved out by a plain return, so without std::move the whole tree would be
    // copied.
    return std::move(sax.result);
}

Json ReadContentFile(const std::filesystem::path& path, const std::string& file) {
    // The limit is handed to the read itself, so an endless or huge file is refused before any
    // parsing.
    const engine::FileText read = engine::FileText::Read(path, kMaxContentFileBytes);
    switch (read.status) {
    case engine::FileText::Status::Read:
        return ParseContentJson(read.bytes, file);
    case engine::FileText::Status::NotAFile:
        throw ContentError(file + ": cannot be read (expected a file at " + path.string() +
                           ", not a folder)");
    case engine::FileText::Status::CannotOpen:
        throw ContentError(file + ": cannot be read (expected a file at " + path.string() + ")");
    case engine::FileText::Status::TooBig:
        throw ContentError(file + ": " + read.problem + " (at " + path.string() + ")");
    // Leaves the switch for the general message at the end, which also covers a status that has no
    // case here.
    case engine::FileText::Status::ReadFailed:
        break;
    }
    throw ContentError(file + ": cannot be read from " + path.string());
}

std::string JsonReader::Where(const JsonPointer& at) const {
    return file_ + ": " + PointerText(at);
}

// The methods below go on to use the value right after a failed check, so they depend on this
// never returning.
void JsonReader::Fail(const JsonPointer& at, const std::string& what) const {
    throw ContentError(Where(at) + ": " + what);
}

namespace {

// Words older content packs used, and the words that replaced them: a pack written before the
// rename gets told what to write instead of a bare "unknown field".
const std::map<std::string, std::string_view, std::less<>>& RenamedFields() {
    static const std::map<std::string, std::string_view, std::less<>> renamed = {
        {"animator", "clipPlayer"},
        {"playOnAwake", "playOnActivate"},
    };
    return renamed;
}

} // namespace

void JsonReader::Fields(const Json& json, const JsonPointer& at,
                        std::initializer_list<std::string_view> allowed) const {
    // The explicit vector selects the other overload; passing the list on as it is would call this
    // one again without end.
    Fields(json, at, std::vector<std::string_view>(allowed));
}

void JsonReader::Fields(const Json& json, const JsonPointer& at,
                        const std::vector<std::string_view>& allowed) const {
    // Comes first because items() also walks an array, with indexes as keys, and would report
    // those as unknown fields.
    Object(json, at);
    for (const auto& [key, value] : json.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end())
            continue;
        // The hint is given only where the new word is allowed: "animator" in an object that takes
        // no "clipPlayer" is simply an unknown field.
        if (const auto renamed = RenamedFields().find(key);
            renamed != RenamedFields().end() &&
            std::find(allowed.begin(), allowed.end(), renamed->second) != allowed.end())
            Fail(at / key, "renamed field: write '" + std::string(renamed->second) + "'");
        Fail(at / key, "unknown field (expected one of " + Join(allowed) + ")");
    }
}

const Json& JsonReader::Required(const Json& json, const JsonPointer& at, const char* key) const {
    const Json* value = Optional(json, key);
    if (!value)
        Fail(at, std::string("missing field '") + key + "'");
    return *value;
}

// Null means the key is absent. A key written with the value null gives a pointer to that null,
// which the type checks then refuse. The pointer leads into json and lives no longer than it.
const Json* JsonReader::Optional(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

float JsonReader::Float(const Json& json, const JsonPointer& at) const {
    if (!json.is_number())
        Fail(at, "expected a number");
    // Read as a double and checked before the cast, since converting a value outside the float
    // range is undefined: 1e39 is a fine double but is refused here.
    const double d = json.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        Fail(at, "expected a finite number within the range of a float");
    return static_cast<float>(d);
}

float JsonReader::FloatIn(const Json& json, const JsonPointer& at, float min, float max) const {
    const float value = Float(json, at);
    // Both bounds are allowed. Float has already refused NaN, which would slip through these
    // comparisons.
    if (value < min || value > max) {
        std::ostringstream range;
        range << "expected a number from " << min << " to " << max;
        Fail(at, range.str());
    }
    return value;
}

int JsonReader::Int(const Json& json, const JsonPointer& at, int min, int max) const {
    const std::string range =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // Decided by how the number is written: 3 passes, while 3.0 is a floating-point number to the
    // parser and fails.
    if (!json.is_number_integer())
        Fail(at, range);
    // The parser keeps every number from 0 up as unsigned: beyond the signed range it fits no
    // range here, and within it the same checks as for the negative ones apply (the minimum too).
    constexpr auto kMostSigned =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Without this, 18446744073709551615 would turn into -1 when read as signed and pass as a
    // sorting order.
    if (json.is_number_unsigned() && json.get<std::uint64_t>() > kMostSigned)
        Fail(at, range);
    const std::int64_t value = json.get<std::int64_t>();
    if (value < min || value > max)
        Fail(at, range);
    return static_cast<int>(value);
}

bool JsonReader::Bool(const Json& json, const JsonPointer& at) const {
    if (!json.is_boolean())
        Fail(at, "expected true or false");
    return json.get<bool>();
}

// The reference leads into json, so the document must outlive its use.
const std::string& JsonReader::String(const Json& json, const JsonPointer& at) const {
    if (!json.is_string())
        Fail(at, "expected a string");
    // Every text ends at a NUL somewhere on its way to the screen: it would be cut silently.
    const std::string& text = json.get_ref<const std::string&>();
    if (text.find('\0') != std::string::npos)
        Fail(at, "expected a string without NUL characters (\\u0000)");
    return text;
}

const std::string& JsonReader::Name(const Json& json, const JsonPointer& at) const {
    const std::string& name = String(json, at);
    // ContentLookup::Find splits paths at '/', so an object with one in its name could not be
    // reached.
    if (name.empty() || name.find('/') != std::string::npos)
        Fail(at, "expected a name: not empty, without '/'");
    return name;
}

const Json& JsonReader::Array(const Json& json, const JsonPointer& at) const {
    if (!json.is_array())
        Fail(at, "expected an array");
    return json;
}

const Json& JsonReader::Object(const Json& json, const JsonPointer& at) const {
    if (!json.is_object())
        Fail(at, "expected an object");
    return json;
}

engine::Vec2 JsonReader::Vec2(const Json& json, const JsonPointer& at) const {
    if (!json.is_array() || json.size() != 2)
        Fail(at, "expected [x, y]");
    return {Float(json[0], at / 0), Float(json[1], at / 1)};
}

engine::Vec3 JsonReader::Vec3(const Json& json, const JsonPointer& at, float defaultZ) const {
    if (!json.is_array() || json.size() < 2 || json.size() > 3)
        Fail(at, "expected [x, y] or [x, y, z]");
    // defaultZ is used only for the short form [x, y]; a third number replaces it.
    const float z = json.size() == 3 ? Float(json[2], at / 2) : defaultZ;
    return {Float(json[0], at / 0), Float(json[1], at / 1), z};
}

engine::Color JsonReader::Color(const Json& json, const JsonPointer& at) const {
    const std::string& text = String(json, at);
    // The length is tested first, so text[0] exists. The cast below matters because isxdigit is
    // undefined for negative characters.
    const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c));
                     });
    if (!hex)
        Fail(at, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    auto channel = [&](std::size_t i) {
        // Takes the i-th pair of digits after the '#': in "#ff8000", channel 1 starts at index 3
        // and reads "80", that is 128 / 255, about 0.5. Without a fourth pair the alpha is 1.
        return static_cast<float>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f};
}

} // namespace game
