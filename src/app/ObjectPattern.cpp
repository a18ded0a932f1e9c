/*
 * Finds scene objects by a slash-separated path of names. The text is checked first and then split
 * once into names, one for each level from the root down. Find walks the tree downwards and leaves
 * a branch at the first name that differs, while Matches climbs from one object to its root; both
 * compare a level through Takes. A pattern fits only objects at exactly its own depth.
 */
#include "app/ObjectPattern.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace app {

namespace {

constexpr std::string_view kAnyName = "*";

// Keeps empty names, which lets Problem see them: "a//b" gives "a", "", "b", and "a/" gives "a",
// "".
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> names;
    std::size_t begin = 0;
    while (true) {
        // Without a further '/', find returns npos and min turns it into the end of the text,
        // which makes this the last name.
        const std::size_t end = std::min(text.find('/', begin), text.size());
        names.emplace_back(text.substr(begin, end - begin));
        if (end == text.size())
            return names;
        begin = end + 1;
    }
}

} // namespace

std::string ObjectPattern::Problem(std::string_view text) {
    if (text.empty())
        return "an empty path";
    for (const std::string& name : Split(text)) {
        if (name.empty())
            return "an empty name between '/'s";
        if (name != kAnyName && name.find('*') != std::string::npos)
            return "'*' stands for a whole name, not part of one";
    }
    return {};
}

ObjectPattern::ObjectPattern(std::string_view text) : text_(text) {
    // Must come before the split is used: a good pattern has at least one name and no empty ones,
    // and Collect and Takes index names_ on that ground.
    if (const std::string problem = Problem(text); !problem.empty())
        throw std::invalid_argument(problem + ": " + text_);
    names_ = Split(text);
}

bool ObjectPattern::Takes(std::size_t level, const engine::SceneObject& object) const {
    return names_[level] == kAnyName || names_[level] == object.name();
}

// From the object up: no path string is built for an object the pattern does not take.
bool ObjectPattern::Matches(const engine::SceneObject& object) const {
    const engine::SceneObject* at = &object;
    for (std::size_t level = names_.size(); level-- > 0; at = at->parent())
        if (!at || !Takes(level, *at))
            return false;
    return at == nullptr;
}

std::vector<const engine::SceneObject*> ObjectPattern::Find(const engine::Scene& scene) const {
    std::vector<const engine::SceneObject*> found;
    for (const auto& root : scene.roots())
        Collect(*root, 0, found);
    return found;
}

// `level` is the object's depth and the index of the name it must fit. A destroyed object is
// dropped with everything below it, and a parent is tried before its children.
void ObjectPattern::Collect(const engine::SceneObject& object, std::size_t level,
                            std::vector<const engine::SceneObject*>& found) const {
    if (object.destroyed() || !Takes(level, object))
        return;
    if (level + 1 == names_.size()) {
        found.push_back(&object);
        return;
    }
    for (int i = 0; i < object.childCount(); ++i)
        Collect(object.GetChild(i), level + 1, found);
}

} // namespace app
