/*
 * Two content checks that return what they found, so a caller can go on with it, and otherwise
 * report the missing piece as a content error. One looks for a named state in an object's clip
 * player, the other for a component key on the object at a root path.
 */
#include "game/meta/SlotContentChecks.h"

#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ClipPlayerContent.h"

#include <algorithm>

namespace game::slot {

const std::string& RequireState(const ContentLookup&, const ObjectDef& object,
                                const std::string& state, const std::string& who) {
    const ClipPlayerDef* clipPlayer = object.Find<ClipPlayerDef>();
    if (!clipPlayer)
        ContentLookup::Fail(object, "/components",
                            who + " needs a clipPlayer with the state \"" + state + "\"");
    // States are pairs of name and clip; the first pair with the name wins.
    const auto it = std::find_if(clipPlayer->states.begin(), clipPlayer->states.end(),
                                 [&](const auto& s) { return s.first == state; });
    if (it == clipPlayer->states.end())
        ContentLookup::Fail(object, "/components/clipPlayer/states",
                            who + " needs the state \"" + state + "\"");
    // Refers into the object's definition, so it must not outlive that.
    return it->second;
}

// The path goes to the lookup as it is, without a leading '/'. Errors are placed on `from`, which
// holds the path, not on the target.
const ObjectDef& RequireAt(const ContentLookup& lookup, const ObjectDef& from,
                           const std::string& path, const char* key, const std::string& field,
                           const std::string& what) {
    const ObjectDef* found = lookup.Find(path);
    if (!found)
        ComponentReader::FailAt(from, field, "no object at \"" + path + "\"");
    if (!found->Has(key))
        ComponentReader::FailAt(from, field, "expected " + what + " at \"" + path + "\"");
    return *found;
}

} // namespace game::slot
