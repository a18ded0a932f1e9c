/*
 * Adds to the JSON reads the checks that need loaded content: an id is read as a string first,
 * then looked up among the known sprites or audio clips, and a miss fails at its JSON path. The
 * list reads go through the single reads, so an error names the exact element. Below works on
 * objects already read, so its failures go through FailAt, which locates them by the object
 * instead of a JSON pointer.
 */
#include "game/content/ComponentReader.h"

#include "game/content/ContentData.h"
#include "game/content/ContentError.h"

#include <algorithm>

namespace game {

namespace {

// Walks one segment per turn and gives null once a segment has no matching child. For "Head/Hair",
// begin goes 0, 5, 10: past the size of 9, the loop ends on Hair. An empty path or a trailing '/'
// still yields an empty segment, which matches only a child with an empty name.
const ObjectDef* Descend(const ObjectDef& from, const std::string& path) {
    const ObjectDef* at = &from;
    std::size_t begin = 0;
    while (at && begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string segment = path.substr(begin, end - begin);
        const ObjectDef* next = nullptr;
        // There is no break, so among children sharing a name the last one wins.
        for (const ObjectDef& child : at->children)
            if (child.name == segment)
                next = &child;
        at = next;
        begin = end + 1;
    }
    return at;
}

} // namespace

const engine::SpriteId& ComponentReader::SpriteId(const Json& json, const JsonPointer& at) const {
    const std::string& id = String(json, at);
    if (!known_.sprites.contains(id))
        Fail(at, "no sprite named \"" + id + "\" in sprites.json");
    return id;
}

std::vector<engine::SpriteId> ComponentReader::SpriteIds(const Json& json, const JsonPointer& at,
                                                         std::size_t count) const {
    Array(json, at);
    // The count is checked before any id, so a wrong length is reported ahead of an unknown
    // sprite.
    if (json.size() != count)
        Fail(at, "expected " + std::to_string(count) + " sprite ids");
    std::vector<engine::SpriteId> ids;
    for (std::size_t i = 0; i < json.size(); ++i)
        ids.push_back(SpriteId(json[i], at / i));
    return ids;
}

const std::string& ComponentReader::AudioClip(const Json& json, const JsonPointer& at) const {
    const std::string& id = String(json, at);
    if (!known_.audioClips.contains(id))
        Fail(at, "no audio clip named \"" + id + "\" in audio.json");
    return id;
}

const std::string& ComponentReader::Path(const Json& json, const JsonPointer& at) const {
    const std::string& path = String(json, at);
    if (path.empty())
        Fail(at, "expected an object path");
    return path;
}

std::vector<std::string> ComponentReader::Paths(const Json& json, const JsonPointer& at) const {
    Array(json, at);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < json.size(); ++i)
        paths.push_back(Path(json[i], at / i));
    return paths;
}

const ObjectDef* ComponentReader::Below(const ObjectDef& from, const std::string& path,
                                        const std::string& field) {
    // A leading '/' names a root of game.json's world, checked with the whole world.
    if (path.starts_with('/'))
        return nullptr;
    const ObjectDef* found = Descend(from, path);
    if (!found)
        FailAt(from, field, "no object at \"" + path + "\" below \"" + from.name + "\"");
    return found;
}

// `below` is appended as it stands, so it must bring its own leading '/': "/sprite" gives
// ".../components/sprite: ...".
void ComponentReader::FailAt(const ObjectDef& object, const std::string& below,
                             const std::string& what) {
    throw ContentError(object.where + "/components" + below + ": " + what);
}

} // namespace game
