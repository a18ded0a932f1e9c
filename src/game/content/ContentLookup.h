#pragma once

#include <string>

namespace game {

struct Content;
struct ObjectDef;

// Finds objects across the files once every file is read, for the checks that a built scene
// would otherwise only reveal: root paths, game.json's templates, the hub's name.
class ContentLookup {
public:
    explicit ContentLookup(const Content& content) : content_(content) {}

    const Content& content() const { return content_; }

    // The object at a path such as "UIRoot/boxMessage/Panel": the first name is a root of
    // game.json's world or the UI root.
    const ObjectDef* Find(const std::string& path) const;
    const ObjectDef* Template(const std::string& name) const;
    // The world root object at `path` (a leading '/' allowed); fails at `below` the object's
    // "components" when there is none.
    const ObjectDef& Root(const ObjectDef& object, const std::string& below,
                          const std::string& path) const;

    // An error about an object of a tree, at a path below its own.
    [[noreturn]] static void Fail(const ObjectDef& object, const std::string& below,
                                  const std::string& what);

private:
    const Content& content_;
};

} // namespace game
