#include "engine/core/Operations.h"

#include "engine/core/SceneObject.h"

namespace engine {

void Operations::Put(std::type_index type, const std::string& name, Fn fn) {
    table_[type][name] = std::move(fn);
}

const Operations::Fn* Operations::Find(const Component& c, const std::string& name) const {
    auto type = table_.find(typeid(c));
    if (type == table_.end())
        return nullptr;
    auto op = type->second.find(name);
    return op == type->second.end() ? nullptr : &op->second;
}

bool Operations::Call(Component& c, const std::string& name, const OpArg& arg) const {
    const Fn* fn = Find(c, name);
    if (!fn)
        return false;
    (*fn)(c, arg);
    return true;
}

int Operations::CallOn(SceneObject& object, const std::string& name, const OpArg& arg) const {
    // By index and without a copy: events fire every frame. Components go away at the end of
    // the frame, but a call may destroy the whole object at once, which the ref notices.
    int called = 0;
    const ObjectRef alive = object.Ref();
    const auto& components = object.components();
    for (std::size_t i = 0; alive && i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed())
            continue;
        if (const Fn* fn = Find(c, name)) {
            (*fn)(c, arg);
            ++called;
        }
    }
    return called;
}

std::vector<std::string> Operations::NamesOf(const Component& c) const {
    std::vector<std::string> names;
    auto type = table_.find(typeid(c));
    if (type != table_.end())
        for (const auto& [name, fn] : type->second)
            names.push_back(name);
    return names;
}

bool Operations::Knows(const std::string& name) const {
    for (const auto& [type, operations] : table_)
        if (operations.contains(name))
            return true;
    return false;
}

} // namespace engine
