#pragma once

#include "game/content/JsonReader.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Operations;
class SceneObject;
} // namespace engine

namespace game {

struct ObjectDef;
class BuildContext;
class ComponentReader;
class ContentLookup;

// Which trees of the content an object's component may appear in: the world's (pieces, maps,
// game.json) or the UI's (ui.json).
enum class Space { World, Ui };
enum class Spaces { World = 1, Ui = 2, Both = 3 };

// Everything the content knows of one component that an object's "components" may name: its
// key, how its fields are read and checked, how it is added to a built object and wired to the
// others, and the operations it answers. The loader and the builder only walk a table of these
// (ComponentTable), so a component comes with everything it needs from one place.
//
// Each step is optional. In the order they run:
//   read      the component's JSON into its plain data (Def); may check it against what is
//             already loaded (sprites, clips, audio clips, operations)
//   check     against the object's other components, once all of them are read
//   tree      paths into the object's own tree, once its children are read (world)
//   siblings  against the object's siblings, once the list they are in is read (world)
//   every     on every world object, whether it has the component or not
//   across    against the other files' objects, once every file is read (game.json's world and
//             the UI)
//   build     adds the component with its plain values
//   wire      sets references to other objects once every object exists; an object with a
//             component that wires wakes only after the wiring
//   settle    once every object is awake (binding controls, checking clip events)
//   operations  puts what the component answers by name into a scene's table
template <class Def> struct ComponentParts {
    const char* key = "";
    Spaces spaces = Spaces::World;
    // A copy of a template would point at the world's one hero, camera and layers, which the
    // hub already drives: such a component is for game.json's world objects only.
    bool onlyInWorld = false;
    Def (*read)(const ComponentReader&, const Json&, const JsonPointer&) = nullptr;
    void (*check)(const ComponentReader&, const ObjectDef&, const Def&,
                  const JsonPointer&) = nullptr;
    void (*tree)(const ComponentReader&, const ObjectDef&, const Def&) = nullptr;
    void (*siblings)(const ComponentReader&, const std::vector<ObjectDef>&, const ObjectDef&,
                     const Def&) = nullptr;
    void (*every)(const ComponentReader&, const ObjectDef&) = nullptr;
    void (*across)(const ContentLookup&, const ObjectDef&, const Def&) = nullptr;
    void (*build)(const BuildContext&, const Def&, engine::SceneObject&) = nullptr;
    void (*wire)(const BuildContext&, const ObjectDef&, const Def&, engine::SceneObject&) = nullptr;
    void (*settle)(const BuildContext&, const ObjectDef&, const Def&,
                   engine::SceneObject&) = nullptr;
    void (*operations)(engine::Operations&) = nullptr;
};

// A ComponentParts with its Def type erased, as the table holds it.
struct ComponentEntry {
    using Any = std::any;

    const char* key = "";
    Spaces spaces = Spaces::World;
    bool onlyInWorld = false;
    std::function<Any(const ComponentReader&, const Json&, const JsonPointer&)> read;
    std::function<void(const ComponentReader&, const ObjectDef&, const Any&, const JsonPointer&)>
        check;
    std::function<void(const ComponentReader&, const ObjectDef&, const Any&)> tree;
    std::function<void(const ComponentReader&, const std::vector<ObjectDef>&, const ObjectDef&,
                       const Any&)>
        siblings;
    std::function<void(const ComponentReader&, const ObjectDef&)> every;
    std::function<void(const ContentLookup&, const ObjectDef&, const Any&)> across;
    std::function<void(const BuildContext&, const Any&, engine::SceneObject&)> build;
    std::function<void(const BuildContext&, const ObjectDef&, const Any&, engine::SceneObject&)>
        wire;
    std::function<void(const BuildContext&, const ObjectDef&, const Any&, engine::SceneObject&)>
        settle;
    std::function<void(engine::Operations&)> operations;

    bool In(Space space) const {
        const int bit = space == Space::World ? 1 : 2;
        return (static_cast<int>(spaces) & bit) != 0;
    }
};

namespace detail {

template <class Def> const Def& As(const std::any& value) {
    return *std::any_cast<Def>(&value);
}

} // namespace detail

template <class Def> ComponentEntry MakeEntry(const ComponentParts<Def>& parts) {
    using detail::As;
    using Any = std::any;
    ComponentEntry e;
    e.key = parts.key;
    e.spaces = parts.spaces;
    e.onlyInWorld = parts.onlyInWorld;
    if (auto f = parts.read)
        e.read = [f](const ComponentReader& r, const Json& j, const JsonPointer& at) {
            return Any(f(r, j, at));
        };
    if (auto f = parts.check)
        e.check = [f](const ComponentReader& r, const ObjectDef& o, const Any& d,
                      const JsonPointer& at) { f(r, o, As<Def>(d), at); };
    if (auto f = parts.tree)
        e.tree = [f](const ComponentReader& r, const ObjectDef& o, const Any& d) {
            f(r, o, As<Def>(d));
        };
    if (auto f = parts.siblings)
        e.siblings = [f](const ComponentReader& r, const std::vector<ObjectDef>& s,
                         const ObjectDef& o, const Any& d) { f(r, s, o, As<Def>(d)); };
    if (parts.every)
        e.every = parts.every;
    if (auto f = parts.across)
        e.across = [f](const ContentLookup& l, const ObjectDef& o, const Any& d) {
            f(l, o, As<Def>(d));
        };
    if (auto f = parts.build)
        e.build = [f](const BuildContext& b, const Any& d, engine::SceneObject& s) {
            f(b, As<Def>(d), s);
        };
    if (auto f = parts.wire)
        e.wire = [f](const BuildContext& b, const ObjectDef& o, const Any& d,
                     engine::SceneObject& s) { f(b, o, As<Def>(d), s); };
    if (auto f = parts.settle)
        e.settle = [f](const BuildContext& b, const ObjectDef& o, const Any& d,
                       engine::SceneObject& s) { f(b, o, As<Def>(d), s); };
    if (parts.operations)
        e.operations = parts.operations;
    return e;
}

// One component of an object as read: which entry read it, and its plain data.
struct ComponentDef {
    const ComponentEntry* entry = nullptr;
    std::any value;
};

} // namespace game
