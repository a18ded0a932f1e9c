/*
 * Resolves slash-separated object paths and template names against a Content that is already read.
 * The results point into that Content, which must outlive them unchanged; Root turns a failed
 * search into a ContentError placed at the asking object.
 */
#include "game/content/ContentLookup.h"

#include "game/content/ContentData.h"
#include "game/content/ContentError.h"

#include <algorithm>
#include <vector>

namespace game {

const ObjectDef* ContentLookup::Find(const std::string& path) const {
    std::vector<const ObjectDef*> level;
    for (const ObjectDef& o : content_.world)
        level.push_back(&o);
    level.push_back(&content_.uiRoot);
    const ObjectDef* at = nullptr;
    std::size_t begin = 0;
    // With <= a trailing slash still counts: "a/" yields "a" and then an empty segment, instead of
    // resolving like "a".
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string segment = path.substr(begin, end - begin);
        at = nullptr;
        // There is no break, so of several siblings with the same name the last one wins.
        for (const ObjectDef* o : level)
            if (o->name == segment)
                at = o;
        if (!at)
            return nullptr;
        level.clear();
        for (const ObjectDef& child : at->children)
            level.push_back(&child);
        begin = end + 1;
    }
    return at;
}

const ObjectDef* ContentLookup::Template(const std::string& name) const {
    for (const ObjectDef& t : content_.templates)
        if (t.name == name)
            return &t;
    return nullptr;
}

const ObjectDef& ContentLookup::Root(const ObjectDef& object, const std::string& below,
                                     const std::string& path) const {
    const std::string rooted = path.starts_with('/') ? path.substr(1) : path;
    const ObjectDef* found = Find(rooted);
    if (!found)
        Fail(object, "/components" + below,
             "no object at \"" + rooted + "\" among the world's roots");
    return *found;
}

void ContentLookup::Fail(const ObjectDef& object, const std::string& below,
                         const std::string& what) {
    std::string where = object.where;
    // Avoids a double slash for a root: "ui.json: /" and "/components/0" give "ui.json:
    // /components/0".
    if (!below.empty())
        where = where.ends_with(": /") ? where.substr(0, where.size() - 1) + below : where + below;
    throw ContentError(where + ": " + what);
}

} // namespace game
