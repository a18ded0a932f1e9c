/*
 * Turns JSON arrays of objects into ObjectDef trees, rejecting bad input through the reader's
 * Fail. List reads each item with One, and One reads an object's components and then its children,
 * through List again, so a tree is finished from the leaves up. Checks follow that order: a
 * component's own check once its object's components are read, tree checks once the children are,
 * sibling checks once the list is expanded. Nesting depth and the running object total are kept
 * between calls, so one ObjectReader should serve one file.
 */
#include "game/content/ObjectReader.h"

#include "game/content/ComponentTable.h"
#include "game/content/ContentLimits.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace game {

namespace {

// More copies than this are a typing mistake, not a level.
constexpr int kMaxRepeat = 1000;

// Nested repeats multiply: a few lines could ask for billions of objects. Far beyond any level,
// and small enough to build at once.
constexpr long long kMaxObjectsPerTemplate = 5000;
constexpr long long kMaxObjectsPerFile = 20000;

// Counts the object itself and everything below it. Repeats among the children are already
// expanded into copies, so an object with one child repeated 10 times counts as 11.
long long CountObjects(const ObjectDef& object) {
    long long count = 1;
    for (const ObjectDef& child : object.children)
        count += CountObjects(child);
    return count;
}

constexpr const char* kAnchorNames = "Area, UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
                                     "MiddleRight, LowerLeft, LowerCenter, LowerRight or Screen";

// An anchor moves or stretches a rect, so an object without one has nothing to anchor.
engine::UIRect::Anchor Anchor(const ComponentReader& reader, const Json& json,
                              const JsonPointer& at, bool hasSize) {
    engine::UIRect::Anchor anchor{};
    if (!engine::AnchorFromName(reader.String(json, at), anchor))
        reader.Fail(at, std::string("expected one of ") + kAnchorNames);
    if (!hasSize && anchor != engine::UIRect::Anchor::Area)
        reader.Fail(at, "an anchor needs the object's \"size\"");
    return anchor;
}

} // namespace

// Checked before the copies are made, at every level of nesting, so that no tree ever grows
// past the cap; the file's total is what its top-level lists hold.
void ObjectReader::CheckObjectCount(long long objects, const JsonPointer& at) const {
    if (objects > kMaxObjectsPerTemplate)
        reader_.Fail(at, "makes " + std::to_string(objects) + " objects with its repeats and " +
                             "children (expected at most " +
                             std::to_string(kMaxObjectsPerTemplate) + ")");
    // Objects of a nested list are already part of the count of the item that holds them, so only
    // the outermost list adds to the file's total; adding at each level would count them twice.
    if (depth_ != 1)
        return;
    fileObjects_ += objects;
    if (fileObjects_ > kMaxObjectsPerFile)
        reader_.Fail(at, "brings the file to " + std::to_string(fileObjects_) +
                             " objects with repeats and children (expected at most " +
                             std::to_string(kMaxObjectsPerFile) + " in one file)");
}

std::vector<ObjectDef> ObjectReader::List(const Json& json, const JsonPointer& at) const {
    ++depth_;
    // Lowers the depth however List ends, even by an exception. Left raised, it would make the
    // next top-level list look nested and leave its objects out of the file's total.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    reader_.Array(json, at);
    std::vector<ObjectDef> objects;
    std::set<std::string> names;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const JsonPointer item = at / i;
        // Read once, children included, and copied below. The copies share the same `where`, so a
        // message about one of them names the JSON item they came from.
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
            // With count 1000 and step 1e36 the last copy would be about 9.99e38 away, past the
            // float limit of about 3.4e38. The other copies lie between the first and the last, so
            // testing the last covers them.
            if (!std::isfinite(object.position.x + step.x * last) ||
                !std::isfinite(object.position.y + step.y * last))
                reader_.Fail(r / "step", "expected a step that keeps every copy within the range "
                                         "of a float");
        }
        CheckObjectCount(CountObjects(object) * count, item);
        for (int k = 0; k < count; ++k) {
            ObjectDef copy = object;
            // The presence of `repeat` decides the suffix, not the count: "coin" at x 1 with count
            // 3 and step [2, 0] gives coin0, coin1 and coin2 at x 1, 3 and 5, and a count of 1
            // still gives coin0.
            if (JsonReader::Optional(json[i], "repeat"))
                copy.name += std::to_string(k);
            copy.position.x += step.x * static_cast<float>(k);
            copy.position.y += step.y * static_cast<float>(k);
            // Tested on the expanded names, so "coin" repeated twice clashes with a sibling
            // written as "coin1".
            if (!names.insert(copy.name).second)
                reader_.Fail(item / "name", "another object here is already named \"" + copy.name +
                                                "\" (expected names unique among siblings)");
            objects.push_back(std::move(copy));
        }
    }
    if (reader_.space() == Space::World)
        SiblingChecks(objects);
    return objects;
}

ObjectDef ObjectReader::One(const Json& json, const JsonPointer& at) const {
    if (reader_.space() == Space::Ui)
        reader_.Fields(json, at,
                       {"name", "position", "rotation", "scale", "active", "traceActive", "size",
                        "anchor", "repeat", "components", "children"});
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
    if (const Json* a = JsonReader::Optional(json, "anchor"))
        object.anchor = Anchor(reader_, *a, at / "anchor", object.size.has_value());
    // Components come before children, so their own checks see an object whose children are still
    // empty; a check that depends on children belongs in TreeChecks.
    if (const Json* c = JsonReader::Optional(json, "components"))
        Components(*c, at / "components", object);
    if (const Json* children = JsonReader::Optional(json, "children"))
        object.children = List(*children, at / "children");
    if (reader_.space() == Space::World)
        TreeChecks(object);
    return object;
}

// Fields refuses a component unknown to this space. The rest are read in table order, whatever
// order the JSON has. Each ComponentDef points at its table entry, so the table must outlive the
// definitions.
void ObjectReader::Components(const Json& json, const JsonPointer& at, ObjectDef& object) const {
    const Space space = reader_.space();
    reader_.Fields(json, at, table_.Keys(space));
    for (const ComponentEntry& entry : table_.entries())
        if (entry.In(space))
            if (const Json* c = JsonReader::Optional(json, entry.key))
                object.components.push_back({&entry, entry.read(reader_, *c, at / entry.key)});
    // Once all are read, so that a component may expect another whatever their order.
    for (const ComponentDef& c : object.components)
        if (c.entry->check)
            c.entry->check(reader_, object, c.value, at / c.entry->key);
}

void ObjectReader::TreeChecks(const ObjectDef& object) const {
    for (const ComponentDef& c : object.components)
        if (c.entry->tree)
            c.entry->tree(reader_, object, c.value);
    // These steps run for an object whether or not it carries the entry's component, unlike the
    // tree steps above.
    for (const ComponentEntry& entry : table_.entries())
        if (entry.every && entry.In(Space::World))
            entry.every(reader_, object);
}

// A step gets the whole expanded list as well as its own object, so copies made by `repeat` count
// as siblings.
void ObjectReader::SiblingChecks(const std::vector<ObjectDef>& siblings) const {
    for (const ObjectDef& object : siblings)
        for (const ComponentDef& c : object.components)
            if (c.entry->siblings)
                c.entry->siblings(reader_, siblings, object, c.value);
}

} // namespace game
