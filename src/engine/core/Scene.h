#pragma once

#include "engine/core/EventLog.h"
#include "engine/core/Operations.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;

// A part of the engine that the frame drives at a fixed point (physics, tweens, clip players...).
class SceneSystem {
public:
    enum class Phase { Input, Physics, Tweens, ClipPlayers, Late };
    virtual ~SceneSystem() = default;
    virtual Phase phase() const = 0;
    virtual void Step(Scene& scene, float frameTime) = 0;
};

// The world of the running game: its objects, clocks, generator, delayed calls and systems.
//
// One frame, in this order (RunFrame):
//   1. Input systems sample the input once.
//   2. Fixed steps, as many as the scaled time owes (0.02 s each, none at time scale 0):
//      OnFixedStep of every component, then the physics systems (contacts begin after the step).
//   3. Start for components that have not started (never inside the Spawn that made them).
//   4. Update.
//   5. Delayed calls due on the scaled game clock, then delayed destroys.
//   6. Timed routines due on the real clock.
//   7. Tweens, then clip players, then late systems (audio).
//   8. End of frame: objects and components destroyed during the frame go away.
// Rendering, when there is a window, comes after the frame.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Time time;
    Random random;
    Scheduler scheduler;
    EventLog events;

    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Objects that are never live: the originals that Spawn copies.
    SceneObject& CreateTemplate(const std::string& name);

    // A deep copy of the tree under the parent, keeping the original's local placement.
    SceneObject& Spawn(const SceneObject& original, SceneObject* parent = nullptr);
    // A deep copy placed at a world position and z rotation.
    SceneObject& Spawn(const SceneObject& original, Vec3 position, float rotation,
                       SceneObject* parent = nullptr);

    // At the end of the frame (or after a delay in scaled seconds).
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component);
    void DestroyNow(SceneObject& object);

    // What the scene's components answer by name: controls, clip events, delayed calls by
    // name and scripts look operations up here.
    Operations& operations() { return operations_; }
    const Operations& operations() const { return operations_; }

    SceneObject* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    std::size_t liveObjects() const { return liveObjects_; }

    void RunFrame(double rawDelta);

    template <class T> T& System() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end())
            return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        order_.push_back(sys.get());
        systems_.emplace(typeid(T), std::move(sys));
        return ref;
    }
    template <class T> T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class SceneObject;
    friend class Component;

    struct DelayedDestroy {
        ObjectRef object;
        double due;
    };

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunUpdates();
    void RunFixedSteps();
    void RunSystems(SceneSystem::Phase phase, float dt);
    void RunDelayedDestroys();
    void EndOfFrame();
    void RunOnCreate(SceneObject& object);
    void DestroyTree(SceneObject& object);
    std::unique_ptr<SceneObject> Copy(const SceneObject& original, ReferenceMap& map,
                                      std::vector<std::pair<Component*, const Component*>>& made);
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);

    Operations operations_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> startQueue_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> order_;
    std::size_t liveObjects_ = 0;
    bool compactNeeded_ = false;
};

} // namespace engine
