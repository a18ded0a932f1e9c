/*
 * Reads a label's text, font size, colour and alignment into a TextDef and copies them onto a new
 * engine::Text. Every field is optional, so an empty object gives a label with the def's defaults.
 * Alignment names go through one table that serves both the lookup and the error message.
 */
#include "game/content/engine/TextContent.h"

#include "engine/core/SceneObject.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentLimits.h"

#include <array>
#include <string_view>
#include <utility>

namespace game {

namespace {

using Alignment = engine::Text::Alignment;

// The array length is part of the type, so a new alignment needs the 9 raised as well.
constexpr std::array<std::pair<std::string_view, Alignment>, 9> kAlignments{{
    {"UpperLeft", Alignment::UpperLeft},
    {"UpperCenter", Alignment::UpperCenter},
    {"UpperRight", Alignment::UpperRight},
    {"MiddleLeft", Alignment::MiddleLeft},
    {"MiddleCenter", Alignment::MiddleCenter},
    {"MiddleRight", Alignment::MiddleRight},
    {"LowerLeft", Alignment::LowerLeft},
    {"LowerCenter", Alignment::LowerCenter},
    {"LowerRight", Alignment::LowerRight},
}};

// Joins the names as "UpperLeft, UpperCenter, ..."; the separator is left out while the result is
// still empty, so none leads the list.
std::string AlignmentNames() {
    std::string out;
    for (const auto& [name, alignment] : kAlignments)
        out.append(out.empty() ? "" : ", ").append(name);
    return out;
}

// The match is exact and case counts: "upperleft" is refused. Fail must not return, as no
// alignment follows it.
Alignment ReadAlignment(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    const std::string& name = r.String(json, at);
    for (const auto& [known, alignment] : kAlignments)
        if (name == known)
            return alignment;
    r.Fail(at, "unknown alignment \"" + name + "\" (expected one of " + AlignmentNames() + ")");
}

TextDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"text", "fontSize", "color", "alignment"});
    TextDef def;
    if (const Json* v = JsonReader::Optional(json, "text"))
        def.text = r.String(*v, at / "text");
    // The smallest size accepted is 1, so 0 cannot be used to hide a label.
    if (const Json* v = JsonReader::Optional(json, "fontSize"))
        def.fontSize = r.Int(*v, at / "fontSize", 1, kMaxFontSize);
    if (const Json* v = JsonReader::Optional(json, "color"))
        def.color = r.Color(*v, at / "color");
    if (const Json* v = JsonReader::Optional(json, "alignment"))
        def.alignment = ReadAlignment(r, *v, at / "alignment");
    return def;
}

void Build(const BuildContext&, const TextDef& def, engine::SceneObject& object) {
    auto& text = object.AddComponent<engine::Text>();
    text.text = def.text;
    text.fontSize = def.fontSize;
    text.color = def.color;
    text.alignment = def.alignment;
}

} // namespace

ComponentEntry TextContent() {
    return MakeEntry<TextDef>(
        {.key = "text", .spaces = Spaces::Both, .read = Read, .build = Build});
}

} // namespace game
