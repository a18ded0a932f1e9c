#pragma once

#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"

#include <vector>

namespace game {

class ComponentTable;

// Reads the object trees of the content files (format in docs/content.md). Which components an
// object may carry, and how each is read and checked, comes from the component table; the
// reader's space says whether the objects are the world's or the UI's.
class ObjectReader {
public:
    ObjectReader(const ComponentReader& reader, const ComponentTable& table)
        : reader_(reader), table_(table) {}

    // An array of objects; `repeat` expands here, and sibling names must be unique.
    std::vector<ObjectDef> List(const Json& json, const JsonPointer& at) const;
    // One object, read with its children.
    ObjectDef One(const Json& json, const JsonPointer& at) const;

private:
    void Components(const Json& json, const JsonPointer& at, ObjectDef& object) const;
    // The steps that need the object's children read.
    void TreeChecks(const ObjectDef& object) const;
    // The steps that need the object's siblings read.
    void SiblingChecks(const std::vector<ObjectDef>& siblings) const;
    // Fails when `objects` more would make a tree or the file too big to build.
    void CheckObjectCount(long long objects, const JsonPointer& at) const;

    const ComponentReader& reader_;
    const ComponentTable& table_;
    // How deep List is nested, and the objects of the file's top-level lists so far.
    mutable int depth_ = 0;
    mutable long long fileObjects_ = 0;
};

} // namespace game
