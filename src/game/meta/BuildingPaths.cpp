/*
 * Finds the object definition a content path names, below a given object or, with a leading '/',
 * from a root.
 */
#include "game/meta/BuildingPaths.h"

#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"

namespace game {

const ObjectDef& BuildingObjectAt(const ContentLookup& lookup, const ObjectDef& from,
                                  const std::string& path, const std::string& field) {
    if (!path.starts_with('/'))
        return *ComponentReader::Below(from, path, field);
    // The lookup wants no leading slash: "/UIRoot/tab" is searched as "UIRoot/tab".
    const ObjectDef* found = lookup.Find(path.substr(1));
    if (!found)
        ContentLookup::Fail(from, "/components" + field, "no object at \"" + path + "\"");
    return *found;
}

} // namespace game
