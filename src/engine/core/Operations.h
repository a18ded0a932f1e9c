#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// An optional argument of an operation called from data (an animation event, a script line).
using OpArg = std::variant<std::monostate, int, float, std::string>;

// The table of the operations that components expose to scene controls, animation events,
// delayed calls by name and the script runner: type and name to a callable. Each scene owns one
// (Scene::operations()); whoever sets the scene up fills it, each component type registering
// its own operations.
class Operations {
public:
    using Fn = std::function<void(Component&, const OpArg&)>;

    template <class T> void Add(const std::string& name, void (T::*fn)()) {
        Put(typeid(T), name, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T, class A> void Add(const std::string& name, void (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        Put(typeid(T), name, [fn](Component& c, const OpArg& arg) {
            const Arg* value = std::get_if<Arg>(&arg);
            (static_cast<T&>(c).*fn)(value ? *value : Arg{});
        });
    }

    // The operation of that name of this component's class, or null.
    const Fn* Find(const Component& c, const std::string& name) const;
    bool Call(Component& c, const std::string& name, const OpArg& arg = {}) const;
    // Calls the operation on every component of the object that has it; returns how many did.
    int CallOn(SceneObject& object, const std::string& name, const OpArg& arg = {}) const;
    std::vector<std::string> NamesOf(const Component& c) const;
    // Whether any class has an operation of that name: lets a script reject a misspelt name
    // before it runs.
    bool Knows(const std::string& name) const;

private:
    void Put(std::type_index type, const std::string& name, Fn fn);
    std::map<std::type_index, std::map<std::string, Fn>> table_;
};

} // namespace engine
