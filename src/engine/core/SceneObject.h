/*
 * Defines the node of the scene tree, which owns its children and components, and the weak
 * reference used to notice its death. AddComponent records how to copy a component and which
 * per-frame calls it needs, and Scene uses these when it spawns and updates. Scene and Component
 * are friends because they work directly on the private state.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

// A weak reference to an object: it reads as null once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    // The stored address is used only while the token lives, so it is never followed after the
    // object is freed.
    SceneObject* get() const { return alive_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class SceneObject;
    ObjectRef(SceneObject* o, const std::shared_ptr<char>& alive) : object_(o), alive_(alive) {}
    SceneObject* object_ = nullptr;
    std::weak_ptr<char> alive_;
};

// One named node of a scene. It is neither copied nor moved, because children, components and
// references hold its address; Scene::Spawn makes a new node instead.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name, bool live);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // False for templates: they are copied by Spawn but never run.
    bool live() const { return live_; }
    bool destroyed() const { return destroyed_; }
    ObjectRef Ref();

    // Objects whose showing and hiding is worth a line in the event log (the UI's boxes).
    bool traceActive = false;

    bool IsActiveSelf() const { return selfActive_; }
    bool IsActive() const { return active_; }
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    // Names from the root down, joined by '/': how traces and error messages name an object.
    std::string Path() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject& GetChild(int index) const;
    // First direct child of that name, or null.
    SceneObject* FindChild(const std::string& name) const;
    // A child path such as "panel/label"; the empty path is this object.
    SceneObject* FindPath(const std::string& path);
    // A null parent moves the object to the top level. Mixing live objects with templates, or
    // creating a cycle, throws before anything changes.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // The lambda captures the concrete type, so Spawn can clone through a Component pointer.
        // It requires T to be copy constructible.
        c->cloner_ = [](const Component& from) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(from));
        };
        // If T inherits Update unchanged, &T::Update has the type of a pointer to a Component
        // member and the types match. Declaring its own Update changes the type, and only then
        // does the component enter the update list. An overloaded Update would not compile here.
        c->wantsUpdate_ = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
        c->wantsFixedStep_ =
            !std::is_same_v<decltype(&T::OnFixedStep), decltype(&Component::OnFixedStep)>;
        Attach(std::move(c));
        return ref;
    }

    template <class T> T* GetComponent() const {
        // Components are tried in the order they were added, and the cast lets T be a base class
        // or interface.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
                out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren() {
        if (T* t = GetComponent<T>())
            return t;
        // Depth first, after this object's own components; inactive children are searched as well.
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    std::unique_ptr<SceneObject> DetachFromParent();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    bool live_;
    // selfActive_ is the object's own switch; active_ is true only when the parent is active as
    // well.
    bool selfActive_ = true;
    bool active_;
    bool destroyed_ = false;
    // Set while the object waits for the end of the frame, so repeated requests queue it once;
    // destroyed_ follows when teardown begins.
    bool destroyQueued_ = false;
    // Not owning: the parent's children_ or one of the scene's lists owns this object.
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Empty until Ref is first called; sharing it beyond this object would keep references valid
    // after its death.
    std::shared_ptr<char> alive_;
};

} // namespace engine
