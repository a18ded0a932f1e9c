#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;
class Component;

using RoutineId = unsigned long long;

// Maps the objects and components of an Instantiate template to their copies, so that a copied
// component's references into its own tree point at the copy instead of the template.
class ReferenceMap {
public:
    void Add(const void* original, void* copy) { map_[original] = copy; }
    template <class T> void Remap(T*& ref) const {
        if (!ref)
            return;
        auto it = map_.find(static_cast<const void*>(ref));
        if (it != map_.end())
            ref = static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

// Base of every engine and game component. The scene calls the hooks in the order documented
// in Scene.h; a component never calls its own hooks.
class Component {
public:
    Component() = default;
    // Copies carry only the settings of the component, never its place in a scene.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Delayed calls by name on the scaled game clock. They keep running while the object is
    // inactive; several of one name may be pending at once.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    // Calls this component's registered operation of that name after the delay.
    void Invoke(const std::string& name, float delay);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Timed routines wait in unscaled real time and stop when the object is deactivated. The
    // step runs after firstWait seconds and returns the next wait, or nothing to end.
    RoutineId StartSteppedRoutine(float firstWait, std::function<std::optional<float>()> step);
    RoutineId StartRoutine(float wait, std::function<void()> once);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lets a copy made by Instantiate point at the copies of objects in the copied tree.
    virtual void RemapReferences(const ReferenceMap&) {}

    // Lifecycle hooks, public so the scene can tell which ones a class overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool wantsUpdate_ = false;
    bool wantsFixedUpdate_ = false;
};

} // namespace engine
