#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
class Component;
class Operations;

using RoutineId = unsigned long long;

// Maps the objects and components of a Spawn template to their copies, so that a copied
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

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsRunning() const;
    bool destroyed() const { return destroyed_; }

    // Delayed calls by name on the scaled game clock. They keep running while the object is
    // inactive; several of one name may be pending at once.
    void CallLater(const std::string& name, float delay, std::function<void()> fn);
    // Calls this component's registered operation of that name after the delay.
    void CallLater(const std::string& name, float delay);
    void CancelCall(const std::string& name);
    void CancelCall();
    bool IsCallPending(const std::string& name) const;

    // Timed routines wait in unscaled real time and stop when the object is deactivated. The
    // step runs after firstWait seconds and returns the next wait, or nothing to end.
    RoutineId StartSteppedRoutine(float firstWait, std::function<std::optional<float>()> step);
    RoutineId StartRoutine(float wait, std::function<void()> once);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lets a copy made by Spawn point at the copies of objects in the copied tree.
    virtual void RemapReferences(const ReferenceMap&) {}

    // Lifecycle hooks, public so the scene can tell which ones a class overrides.
    virtual void OnCreate() {}
    virtual void OnActivated() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnFixedStep() {}
    virtual void OnContactBegin(Collider& /*other*/) {}
    virtual void OnDeactivated() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activatedCalled_ = false; // OnActivated ran without a matching OnDeactivated
    bool destroyed_ = false;
    bool wantsUpdate_ = false;
    bool wantsFixedStep_ = false;
};

} // namespace engine
