#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using Json = nlohmann::json;
using JsonPointer = Json::json_pointer;

// Parses one content file. Bad syntax gives a ContentError with the line and column; a key that
// appears twice in one object, which JSON readers would silently resolve by keeping one of the
// two, gives one naming the key's path.
Json ParseContentJson(const std::string& text, const std::string& file);
// Reads and parses a file of the content folder; `file` is its name in messages.
Json ReadContentFile(const std::filesystem::path& path, const std::string& file);

// Strict, typed reads of the values of one file. Every failure throws a ContentError naming the
// file, the JSON path and what was expected there.
class JsonReader {
public:
    explicit JsonReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    // "file: /path" for messages about a place in this file.
    std::string Where(const JsonPointer& at) const;
    [[noreturn]] void Fail(const JsonPointer& at, const std::string& what) const;

    // An object whose fields are all among `allowed`.
    void Fields(const Json& json, const JsonPointer& at,
                std::initializer_list<std::string_view> allowed) const;
    void Fields(const Json& json, const JsonPointer& at,
                const std::vector<std::string_view>& allowed) const;
    const Json& Required(const Json& json, const JsonPointer& at, const char* key) const;
    // The field, or null when the object lacks it.
    static const Json* Optional(const Json& json, const char* key);

    float Float(const Json& json, const JsonPointer& at) const;
    float FloatIn(const Json& json, const JsonPointer& at, float min, float max) const;
    int Int(const Json& json, const JsonPointer& at, int min, int max) const;
    bool Bool(const Json& json, const JsonPointer& at) const;
    const std::string& String(const Json& json, const JsonPointer& at) const;
    // A name that objects are found by: not empty and without '/', which separates the names
    // of a path.
    const std::string& Name(const Json& json, const JsonPointer& at) const;
    const Json& Array(const Json& json, const JsonPointer& at) const;
    const Json& Object(const Json& json, const JsonPointer& at) const;
    // [x, y].
    engine::Vec2 Vec2(const Json& json, const JsonPointer& at) const;
    // [x, y] or [x, y, z].
    engine::Vec3 Vec3(const Json& json, const JsonPointer& at, float defaultZ) const;
    // "#rrggbb" or "#rrggbbaa".
    engine::Color Color(const Json& json, const JsonPointer& at) const;

private:
    std::string file_;
};

// "/a/b" for a pointer, "/" for the document itself.
std::string PointerText(const JsonPointer& at);

} // namespace game
