#include "game/content/ObjectReader.h"

#include "engine/core/Operations.h"
#include "game/content/WidgetComponents.h"

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

namespace game {

namespace {

using Alignment = engine::Text::Alignment;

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

// Sizes and distances beyond this are typing mistakes, not levels.
constexpr float kMaxExtent = 1e6f;
constexpr int kMaxRepeat = 1000;
constexpr int kMaxFontSize = 1000;
constexpr int kMaxSortingOrder = 32767;
constexpr int kMaxCountUpSteps = 100000;

std::string AlignmentNames() {
    std::string out;
    for (const auto& [name, alignment] : kAlignments)
        out.append(out.empty() ? "" : ", ").append(name);
    return out;
}

} // namespace

std::vector<ObjectDef> ObjectReader::List(const Json& json, const JsonPointer& at) const {
    reader_.Array(json, at);
    std::vector<ObjectDef> objects;
    std::set<std::string> names;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const JsonPointer item = at / i;
        ObjectDef object = One(json[i], item);
        int count = 1;
        engine::Vec2 step{};
        if (const Json* repeat = JsonReader::Optional(json[i], "repeat")) {
            const JsonPointer r = item / "repeat";
            reader_.Fields(*repeat, r, {"count", "step"});
            count = reader_.Int(reader_.Required(*repeat, r, "count"), r / "count", 1, kMaxRepeat);
            step = reader_.Vec2(reader_.Required(*repeat, r, "step"), r / "step");
            // Each number fits a float, but the last copy, count - 1 steps on, must too.
            const float last = static_cast<float>(count - 1);
            if (!std::isfinite(object.position.x + step.x * last) ||
                !std::isfinite(object.position.y + step.y * last))
                reader_.Fail(r / "step", "expected a step that keeps every copy within the range "
                                         "of a float");
        }
        for (int k = 0; k < count; ++k) {
            ObjectDef copy = object;
            if (JsonReader::Optional(json[i], "repeat"))
                copy.name += std::to_string(k);
            copy.position.x += step.x * static_cast<float>(k);
            copy.position.y += step.y * static_cast<float>(k);
            if (!names.insert(copy.name).second)
                reader_.Fail(item / "name", "another object here is already named \"" + copy.name +
                                                "\" (expected names unique among siblings)");
            objects.push_back(std::move(copy));
        }
    }
    if (space_ == Space::World)
        CheckWaypoints(objects, at);
    return objects;
}

ObjectDef ObjectReader::One(const Json& json, const JsonPointer& at) const {
    if (space_ == Space::Ui)
        reader_.Fields(json, at,
                       {"name", "position", "rotation", "scale", "active", "traceActive", "size",
                        "repeat", "components", "children"});
    else
        reader_.Fields(json, at,
                       {"name", "tag", "position", "rotation", "scale", "active", "traceActive",
                        "repeat", "components", "children"});
    ObjectDef object;
    object.where = reader_.Where(at);
    object.name = reader_.Name(reader_.Required(json, at, "name"), at / "name");
    if (const Json* tag = JsonReader::Optional(json, "tag")) {
        object.tag = reader_.String(*tag, at / "tag");
        if (object.tag.empty())
            reader_.Fail(at / "tag", "expected a tag name");
    }
    if (const Json* p = JsonReader::Optional(json, "position"))
        object.position = reader_.Vec3(*p, at / "position", 0);
    if (const Json* r = JsonReader::Optional(json, "rotation"))
        object.rotation = reader_.Float(*r, at / "rotation");
    if (const Json* s = JsonReader::Optional(json, "scale")) {
        const engine::Vec2 scale = reader_.Vec2(*s, at / "scale");
        object.scale = {scale.x, scale.y, 1};
    }
    if (const Json* a = JsonReader::Optional(json, "active"))
        object.active = reader_.Bool(*a, at / "active");
    if (const Json* t = JsonReader::Optional(json, "traceActive"))
        object.traceActive = reader_.Bool(*t, at / "traceActive");
    if (const Json* size = JsonReader::Optional(json, "size")) {
        const engine::Vec2 rect = reader_.Vec2(*size, at / "size");
        if (rect.x < 0 || rect.y < 0 || rect.x > kMaxExtent || rect.y > kMaxExtent)
            reader_.Fail(at / "size", "expected a width and height from 0 to 1000000");
        object.size = rect;
    }
    if (const Json* c = JsonReader::Optional(json, "components"))
        Components(*c, at / "components", object);
    if (const Json* children = JsonReader::Optional(json, "children"))
        object.children = List(*children, at / "children");
    if (space_ == Space::World)
        CheckLocalPaths(object, at / "components");
    return object;
}

void ObjectReader::Components(const Json& json, const JsonPointer& at, ObjectDef& object) const {
    if (space_ == Space::Ui)
        reader_.Fields(
            json, at,
            WithWidgetFields({"text", "image", "button", "clipPlayer", "effectUpScore"}, true));
    else
        reader_.Fields(
            json, at,
            WithWidgetFields({"sprite", "collider", "clipPlayer", "camera", "audioSource", "text",
                              "player", "playAreaInput", "checkItems", "checkMagnet", "clothes",
                              "cameraManager", "shadow", "parallax", "enviroment", "moveItems",
                              "rotateItems", "bombFreeze"},
                             false));
    if (const Json* c = JsonReader::Optional(json, "sprite"))
        object.sprite = Sprite(*c, at / "sprite");
    if (const Json* c = JsonReader::Optional(json, "collider"))
        object.collider = Collider(*c, at / "collider");
    if (const Json* c = JsonReader::Optional(json, "text"))
        object.text = Text(*c, at / "text");
    if (const Json* c = JsonReader::Optional(json, "image"))
        object.image = Image(*c, at / "image");
    if (const Json* c = JsonReader::Optional(json, "button"))
        object.button = Button(*c, at / "button");
    if (const Json* c = JsonReader::Optional(json, "clipPlayer"))
        object.clipPlayer = ClipPlayer(*c, at / "clipPlayer");
    if (const Json* c = JsonReader::Optional(json, "effectUpScore")) {
        object.effectUpScore = EffectUpScore(*c, at / "effectUpScore");
        if (!object.text)
            reader_.Fail(at / "effectUpScore",
                         "a count-up writes the text of its own object (expected a text here)");
    }
    if (const Json* c = JsonReader::Optional(json, "camera"))
        object.camera = Camera(*c, at / "camera");
    if (const Json* c = JsonReader::Optional(json, "audioSource"))
        object.audioSource = AudioSource(*c, at / "audioSource");
    if (space_ == Space::World)
        GameComponents(json, at, object);
    ReadWidgets(
        reader_, [this](const Json& j, const JsonPointer& p) -> auto& { return SpriteId(j, p); },
        space_ == Space::Ui, json, at, object);
}

const engine::SpriteId& ObjectReader::SpriteId(const Json& json, const JsonPointer& at) const {
    const std::string& id = reader_.String(json, at);
    if (!known_.sprites.contains(id))
        reader_.Fail(at, "no sprite named \"" + id + "\" in sprites.json");
    return id;
}

SpriteRendererDef ObjectReader::Sprite(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"sprite", "sortingOrder", "color", "flipX"});
    SpriteRendererDef def;
    def.sprite = SpriteId(reader_.Required(json, at, "sprite"), at / "sprite");
    if (const Json* v = JsonReader::Optional(json, "sortingOrder"))
        def.sortingOrder =
            reader_.Int(*v, at / "sortingOrder", -kMaxSortingOrder - 1, kMaxSortingOrder);
    if (const Json* v = JsonReader::Optional(json, "color"))
        def.color = reader_.Color(*v, at / "color");
    if (const Json* v = JsonReader::Optional(json, "flipX"))
        def.flipX = reader_.Bool(*v, at / "flipX");
    return def;
}

ColliderDef ObjectReader::Collider(const Json& json, const JsonPointer& at) const {
    reader_.Object(json, at);
    ColliderDef def;
    const std::string& shape = reader_.String(reader_.Required(json, at, "shape"), at / "shape");
    if (shape == "box") {
        reader_.Fields(json, at, {"shape", "size", "offset", "dynamic"});
        def.shape = ColliderDef::Shape::Box;
        def.size = reader_.Vec2(reader_.Required(json, at, "size"), at / "size");
        if (def.size.x <= 0 || def.size.y <= 0 || def.size.x > kMaxExtent ||
            def.size.y > kMaxExtent)
            reader_.Fail(at / "size", "expected a width and height above 0 and up to 1000000");
    } else if (shape == "circle") {
        reader_.Fields(json, at, {"shape", "radius", "offset", "dynamic"});
        def.shape = ColliderDef::Shape::Circle;
        def.radius = reader_.Float(reader_.Required(json, at, "radius"), at / "radius");
        if (def.radius <= 0 || def.radius > kMaxExtent)
            reader_.Fail(at / "radius", "expected a radius above 0 and up to 1000000");
    } else {
        reader_.Fail(at / "shape", "unknown shape \"" + shape + "\" (expected box or circle)");
    }
    if (const Json* v = JsonReader::Optional(json, "offset"))
        def.offset = reader_.Vec2(*v, at / "offset");
    if (const Json* v = JsonReader::Optional(json, "dynamic"))
        def.dynamic = reader_.Bool(*v, at / "dynamic");
    return def;
}

TextDef ObjectReader::Text(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"text", "fontSize", "color", "alignment"});
    TextDef def;
    if (const Json* v = JsonReader::Optional(json, "text"))
        def.text = reader_.String(*v, at / "text");
    if (const Json* v = JsonReader::Optional(json, "fontSize"))
        def.fontSize = reader_.Int(*v, at / "fontSize", 1, kMaxFontSize);
    if (const Json* v = JsonReader::Optional(json, "color"))
        def.color = reader_.Color(*v, at / "color");
    if (const Json* v = JsonReader::Optional(json, "alignment")) {
        const std::string& name = reader_.String(*v, at / "alignment");
        bool found = false;
        for (const auto& [known, alignment] : kAlignments)
            if (name == known) {
                def.alignment = alignment;
                found = true;
            }
        if (!found)
            reader_.Fail(at / "alignment", "unknown alignment \"" + name + "\" (expected one of " +
                                               AlignmentNames() + ")");
    }
    return def;
}

ImageDef ObjectReader::Image(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"sprite", "color"});
    ImageDef def;
    if (const Json* v = JsonReader::Optional(json, "sprite"))
        def.sprite = SpriteId(*v, at / "sprite");
    if (const Json* v = JsonReader::Optional(json, "color"))
        def.color = reader_.Color(*v, at / "color");
    return def;
}

ButtonDef ObjectReader::Button(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"op", "target", "arg", "interactable"});
    ButtonDef def;
    def.op = reader_.String(reader_.Required(json, at, "op"), at / "op");
    if (!engine::Operations::Global().Knows(def.op))
        reader_.Fail(at / "op", "no operation named \"" + def.op + "\" is registered");
    if (const Json* v = JsonReader::Optional(json, "target")) {
        def.target = reader_.String(*v, at / "target");
        if (def.target.empty())
            reader_.Fail(at / "target", "expected an object path such as \"UIRoot/slotMachine\"");
    }
    if (const Json* v = JsonReader::Optional(json, "arg"))
        def.arg = Arg(*v, at / "arg");
    if (const Json* v = JsonReader::Optional(json, "interactable"))
        def.interactable = reader_.Bool(*v, at / "interactable");
    return def;
}

engine::OpArg ObjectReader::Arg(const Json& json, const JsonPointer& at) const {
    if (json.is_string())
        return json.get<std::string>();
    if (json.is_number_integer())
        return reader_.Int(json, at, std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max());
    if (json.is_number())
        return reader_.Float(json, at);
    reader_.Fail(at, "expected a number or a string");
}

ClipPlayerDef ObjectReader::ClipPlayer(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"states", "defaultState"});
    ClipPlayerDef def;
    const JsonPointer statesAt = at / "states";
    const Json& states = reader_.Object(reader_.Required(json, at, "states"), statesAt);
    if (states.empty())
        reader_.Fail(statesAt, "expected at least one state");
    for (const auto& [state, clip] : states.items()) {
        if (state.empty())
            reader_.Fail(statesAt / state, "expected a state name");
        const std::string& name = reader_.String(clip, statesAt / state);
        if (!known_.clips.contains(name))
            reader_.Fail(statesAt / state, "no clip named \"" + name + "\" in clips.json");
        def.states.emplace_back(state, name);
    }
    if (const Json* v = JsonReader::Optional(json, "defaultState")) {
        def.defaultState = reader_.String(*v, at / "defaultState");
        if (!states.contains(def.defaultState))
            reader_.Fail(at / "defaultState",
                         "no state named \"" + def.defaultState + "\" in this clipPlayer");
    }
    return def;
}

EffectUpScoreDef ObjectReader::EffectUpScore(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"timeEffect", "colorEffect", "addSizeFont", "audioEffect"});
    EffectUpScoreDef def;
    if (const Json* v = JsonReader::Optional(json, "timeEffect"))
        def.timeEffect = reader_.Int(*v, at / "timeEffect", 1, kMaxCountUpSteps);
    if (const Json* v = JsonReader::Optional(json, "colorEffect"))
        def.colorEffect = reader_.Color(*v, at / "colorEffect");
    if (const Json* v = JsonReader::Optional(json, "addSizeFont"))
        def.addSizeFont = reader_.Int(*v, at / "addSizeFont", -kMaxFontSize, kMaxFontSize);
    if (const Json* v = JsonReader::Optional(json, "audioEffect")) {
        def.audioEffect = reader_.String(*v, at / "audioEffect");
        if (!known_.audioClips.contains(def.audioEffect))
            reader_.Fail(at / "audioEffect",
                         "no audio clip named \"" + def.audioEffect + "\" in audio.json");
    }
    return def;
}

CameraDef ObjectReader::Camera(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"orthographicSize", "main", "backgroundColor"});
    CameraDef def;
    const JsonPointer sizeAt = at / "orthographicSize";
    def.orthographicSize = reader_.Float(reader_.Required(json, at, "orthographicSize"), sizeAt);
    if (def.orthographicSize <= 0 || def.orthographicSize > kMaxExtent)
        reader_.Fail(sizeAt, "expected a half height above 0 and up to 1000000");
    if (const Json* v = JsonReader::Optional(json, "main"))
        def.main = reader_.Bool(*v, at / "main");
    if (const Json* v = JsonReader::Optional(json, "backgroundColor"))
        def.backgroundColor = reader_.Color(*v, at / "backgroundColor");
    return def;
}

AudioSourceDef ObjectReader::AudioSource(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"clip", "loop", "playOnActivate", "volume"});
    AudioSourceDef def;
    if (const Json* v = JsonReader::Optional(json, "clip")) {
        def.clip = reader_.String(*v, at / "clip");
        if (!known_.audioClips.contains(def.clip))
            reader_.Fail(at / "clip", "no audio clip named \"" + def.clip + "\" in audio.json");
    }
    if (const Json* v = JsonReader::Optional(json, "loop"))
        def.loop = reader_.Bool(*v, at / "loop");
    if (const Json* v = JsonReader::Optional(json, "playOnActivate"))
        def.playOnActivate = reader_.Bool(*v, at / "playOnActivate");
    if (const Json* v = JsonReader::Optional(json, "volume"))
        def.volume = reader_.FloatIn(*v, at / "volume", 0, 1);
    return def;
}

} // namespace game
