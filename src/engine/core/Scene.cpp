/*
 * Builds, copies, updates and destroys the trees of objects that a scene owns. A copy is assembled
 * inactive, attached to its parent, has its references remapped and its components registered, and
 * only then runs its hooks. The update lists hold raw component pointers, so removal during a
 * frame blanks entries and the end of the frame squeezes them out. Destroy requests collect in
 * queues that EndOfFrame empties, while DestroyNow tears a tree down at once.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
    // Objects go before the systems their components are registered with.
    while (!roots_.empty())
        DestroyTree(*roots_.back());
    // Template components may refer to systems too, so they also go first; order_ only borrows the
    // pointers that systems_ owns.
    templates_.clear();
    order_.clear();
    systems_.clear();
}

SceneObject& Scene::CreateObject(const std::string& name, SceneObject* parent) {
    if (parent && !parent->live())
        throw std::logic_error("CreateObject: parent '" + parent->name() + "' is a template");
    auto obj = std::make_unique<SceneObject>(*this, name, true);
    SceneObject& ref = *obj;
    obj->parent_ = parent;
    // Set directly, without hooks, because a new object has no components to notify.
    obj->active_ = parent ? parent->active_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return ref;
}

SceneObject& Scene::CreateTemplate(const std::string& name) {
    templates_.push_back(std::make_unique<SceneObject>(*this, name, false));
    return *templates_.back();
}

// Builds a detached, inactive tree and runs no hooks. The map pairs every original object,
// transform and component with its copy, and made lists the cloned components, parents before
// children, for Spawn to finish. Anything already destroyed is left out.
std::unique_ptr<SceneObject>
Scene::Copy(const SceneObject& original, ReferenceMap& map,
            std::vector<std::pair<Component*, const Component*>>& made) {
    auto copy = std::make_unique<SceneObject>(*this, original.name_, true);
    copy->tag_ = original.tag_;
    copy->traceActive = original.traceActive;
    copy->selfActive_ = original.selfActive_;
    copy->transform_.CopyLocalFrom(original.transform_);
    map.Add(&original, copy.get());
    map.Add(&original.transform_, &copy->transform_);
    for (const auto& c : original.components_) {
        if (c->destroyed_)
            continue;
        // The cloner was stored by AddComponent and knows the concrete type, so the copy is not
        // sliced down to Component.
        std::unique_ptr<Component> clone = c->cloner_(*c);
        clone->owner_ = copy.get();
        clone->cloner_ = c->cloner_;
        clone->wantsUpdate_ = c->wantsUpdate_;
        clone->wantsFixedStep_ = c->wantsFixedStep_;
        map.Add(c.get(), clone.get());
        made.emplace_back(clone.get(), c.get());
        copy->components_.push_back(std::move(clone));
    }
    for (const auto& child : original.children_) {
        if (child->destroyed_)
            continue;
        auto c = Copy(*child, map, made);
        c->parent_ = copy.get();
        copy->children_.push_back(std::move(c));
    }
    return copy;
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (parent && !parent->live())
        throw std::logic_error("Spawn: parent '" + parent->name() + "' is a template");
    SceneObject& ref = *object;
    object->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return ref;
}

// The copy starts inactive, so under an active parent this is a change that runs OnCreate and
// OnActivated. Under an inactive parent nothing happens, and the hooks wait until the parent is
// shown.
void Scene::RunOnCreate(SceneObject& object) {
    object.RefreshActive(object.parent_ ? object.parent_->active_ : true);
}

SceneObject& Scene::Spawn(const SceneObject& original, SceneObject* parent) {
    ReferenceMap map;
    std::vector<std::pair<Component*, const Component*>> made;
    SceneObject& copy = Adopt(Copy(original, map, made), parent);
    // Remapping needs the complete map, since a component may refer to a part of the tree copied
    // after it. It also comes before any hook, so OnCreate sees references into its own copy.
    for (auto& [clone, from] : made) {
        clone->RemapReferences(map);
        Register(*clone);
    }
    RunOnCreate(copy);
    return copy;
}

SceneObject& Scene::Spawn(const SceneObject& original, Vec3 position, float rotation,
                          SceneObject* parent) {
    ReferenceMap map;
    std::vector<std::pair<Component*, const Component*>> made;
    SceneObject& copy = Adopt(Copy(original, map, made), parent);
    // Placed after Adopt, so that the world position is worked out against the new parent, and
    // before the hooks, so that OnCreate already sees it.
    copy.transform_.SetPosition(position);
    copy.transform_.SetRotation(rotation);
    for (auto& [clone, from] : made) {
        clone->RemapReferences(map);
        Register(*clone);
    }
    RunOnCreate(copy);
    return copy;
}

void Scene::Destroy(SceneObject& object, float delay) {
    if (object.destroyed_ || object.destroyQueued_)
        return;
    if (delay > 0) {
        // A delayed request does not set destroyQueued_, so a later call without a delay still
        // takes effect at the end of its frame. With the clock at 10 and a delay of 2, the entry
        // falls due at 12.
        delayedDestroys_.push_back({object.Ref(), time.time() + delay});
        return;
    }
    object.destroyQueued_ = true;
    // A weak ref: the object may die with an ancestor before the end of the frame.
    destroyQueue_.push_back(object.Ref());
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_)
        return;
    // Marked at once, so lookups such as GetComponent skip it, but its memory stays until
    // EndOfFrame because its own code may be running now.
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(&component);
}

void Scene::DestroyNow(SceneObject& object) {
    if (!object.destroyed_)
        DestroyTree(object);
}

SceneObject* Scene::Find(const std::string& name) const {
    // Pushing in reverse makes the stack pop roots and children in their stored order, so the
    // first match depth first wins, each parent before its children. Inactive objects are found
    // too; templates are not.
    std::vector<SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->name_ == name && !o->destroyed_)
            return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

void Scene::Register(Component& c) {
    if (c.wantsUpdate_)
        updaters_.push_back(&c);
    if (c.wantsFixedStep_)
        fixedUpdaters_.push_back(&c);
}

void Scene::Unregister(Component& c) {
    for (auto* list : {&updaters_, &fixedUpdaters_, &startQueue_})
        for (auto& p : *list)
            if (p == &c) {
                // Blanked, not erased: a loop over this list may be running, and erasing would
                // shift the next component into a slot already passed.
                p = nullptr;
                compactNeeded_ = true;
            }
}

void Scene::QueueStart(Component& c) {
    startQueue_.push_back(&c);
}

void Scene::RunStarts() {
    // Starts may create components that start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // A component switched off and on before its Start is queued twice, and started_ keeps
        // Start to one call. One that is not running is dropped here; activating it again queues
        // it again.
        if (c && !c->started_ && c->IsRunning()) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

void Scene::RunUpdates() {
    // The count is taken first, so components registered by an Update wait for the next frame.
    // Indexing is needed because such an addition can reallocate the vector.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->IsRunning())
            c->Update();
    }
}

void Scene::RunFixedSteps() {
    const std::size_t n = fixedUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c && c->started_ && c->IsRunning())
            c->OnFixedStep();
    }
}

void Scene::RunSystems(SceneSystem::Phase phase, float dt) {
    // Systems of one phase step in the order they were created. The size is read again each time,
    // so one created during a step can still join this pass.
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (order_[i]->phase() == phase)
            order_[i]->Step(*this, dt);
}

void Scene::RunDelayedDestroys() {
    const double now = time.time();
    std::vector<SceneObject*> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        SceneObject* o = d.object.get();
        if (!o)
            return true;
        // The small tolerance absorbs rounding in the summed clock. Due objects only join the
        // destroy queue here and go in this frame's EndOfFrame.
        if (d.due > now + 1e-9)
            return false;
        due.push_back(o);
        return true;
    });
    for (SceneObject* o : due)
        Destroy(*o);
}

void Scene::DestroyTree(SceneObject& object) {
    // The tree is flattened with parents before children, and all its hooks run while every object
    // is still in memory.
    std::vector<SceneObject*> tree{&object};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto& c : tree[i]->children_)
            tree.push_back(c.get());
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            o->Deactivate(*c);
            // OnDestroy pairs with OnCreate, so a component that was never activated gets neither.
            if (c->created_)
                c->OnDestroy();
            scheduler.Forget(*c);
            Unregister(*c);
            c->destroyed_ = true;
        }
    }
    // Ownership ends with this local, which frees the whole tree on return.
    std::unique_ptr<SceneObject> owned = object.DetachFromParent();
}

void Scene::EndOfFrame() {
    // Walked by index because OnDestroy may queue further components, which are then removed in
    // this same pass.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i];
        SceneObject& o = *c->owner_;
        if (o.destroyed_)
            continue;
        o.Deactivate(*c);
        if (c->created_)
            c->OnDestroy();
        scheduler.Forget(*c);
        Unregister(*c);
        // This frees the component, so it must follow Unregister, which clears the raw pointers to
        // it.
        std::erase_if(o.components_, [&](const auto& p) { return p.get() == c; });
    }
    componentDestroyQueue_.clear();

    std::vector<ObjectRef> queue;
    // Swapped out first, so objects that an OnDestroy hook queues now wait for the end of the next
    // frame.
    queue.swap(destroyQueue_);
    for (const ObjectRef& ref : queue)
        if (SceneObject* o = ref.get(); o && !o->destroyed_)
            DestroyTree(*o);

    if (compactNeeded_) {
        for (auto* list : {&updaters_, &fixedUpdaters_, &startQueue_})
            std::erase(*list, nullptr);
        compactNeeded_ = false;
    }
}

void Scene::RunFrame(double rawDelta) {
    time.BeginFrame(rawDelta);
    RunSystems(SceneSystem::Phase::Input, time.frameTime());
    while (time.TakeFixedStep()) {
        // Fixed steps run before RunStarts and skip components not yet started, so a component
        // gets its first OnFixedStep no earlier than the frame after its Start.
        RunFixedSteps();
        RunSystems(SceneSystem::Phase::Physics, time.fixedStep());
    }
    RunStarts();
    RunUpdates();
    scheduler.RunDueCalls(time.time());
    RunDelayedDestroys();
    scheduler.RunDueRoutines(time.realTime());
    RunSystems(SceneSystem::Phase::Tweens, time.frameTime());
    RunSystems(SceneSystem::Phase::ClipPlayers, time.frameTime());
    RunSystems(SceneSystem::Phase::Late, time.frameTime());
    EndOfFrame();
}

} // namespace engine
