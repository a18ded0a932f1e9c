/*
 * Keeps an object's place in the tree and decides when its components' hooks run. A change to its
 * own switch or its parent goes through RefreshActive, which works out the effective state and
 * passes it to components first, then to children. Activate and Deactivate keep the hooks paired
 * and hand new components to the scene's start queue. Hooks may change or destroy the object in
 * the middle of a walk, so the walks use indexes and check a weak reference after each call.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name, bool live)
    : scene_(&scene), name_(std::move(name)), transform_(*this), live_(live), active_(false) {
    if (live_)
        ++scene_->liveObjects_;
}

SceneObject::~SceneObject() {
    // Children go before this object's own components; the default member order would do the
    // reverse.
    children_.clear();
    components_.clear();
    if (live_)
        --scene_->liveObjects_;
}

ObjectRef SceneObject::Ref() {
    // The token is made on first request and owned only by this object, so its weak references
    // expire when the object is freed.
    if (!alive_)
        alive_ = std::make_shared<char>(0);
    return ObjectRef(this, alive_);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

SceneObject& SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("SceneObject '" + name_ + "' has no child " +
                                std::to_string(index));
    return *children_[static_cast<std::size_t>(index)];
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name && !c->destroyed_)
            return c.get();
    return nullptr;
}

SceneObject* SceneObject::FindPath(const std::string& path) {
    SceneObject* at = this;
    std::size_t begin = 0;
    while (at && begin < path.size()) {
        // For "panel/label" the first pass takes 0 to 5, the second 6 to 11, and begin = 12 ends
        // the loop. min turns "no more slashes" into the end of the text.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        at = at->FindChild(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return at;
}

void SceneObject::SetActive(bool active) {
    if (selfActive_ == active)
        return;
    selfActive_ = active;
    // This reports the object's own switch, even while an inactive parent keeps it hidden.
    if (traceActive && live_ && scene_->events.listening())
        scene_->events.Emit(active ? "shown" : "hidden", {{"object", name_}, {"path", Path()}});
    else if (!traceActive && scene_->events.Watches(*this))
        scene_->events.EmitFor(*this, "active", {{"active", active}});
    if (live_ && !destroyed_)
        RefreshActive(parent_ ? parent_->active_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    // If the effective state stays the same the walk stops here, since the children depend on
    // nothing else from above.
    const bool now = parentActive && selfActive_;
    if (now == active_)
        return;
    active_ = now;
    // A hook may destroy this very object at once: nothing of it is touched after that.
    const ObjectRef alive = Ref();
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            Activate(c);
        } else {
            Deactivate(c);
            // The hook may have freed the object and c with it, so c must not be passed on.
            if (!alive)
                return;
            scene_->scheduler.StopRoutines(c);
        }
        if (!alive || active_ != now)
            return; // a hook switched the object back; that call finished the job
    }
    for (std::size_t i = 0; alive && i < children_.size(); ++i)
        children_[i]->RefreshActive(active_);
}

void SceneObject::Activate(Component& c) {
    if (c.destroyed_)
        return;
    const ObjectRef alive = Ref();
    if (!c.created_) {
        // Set before the call, so that a hook which toggles the object cannot run OnCreate twice.
        c.created_ = true;
        c.OnCreate();
        if (!alive || c.destroyed_)
            return; // it destroyed itself (a second of a single instance)
    }
    // Checked again because OnCreate may have switched the object off, or off and on, in which
    // case the nested call already ran OnActivated.
    if (c.enabled_ && active_ && !c.activatedCalled_) {
        c.activatedCalled_ = true;
        c.OnActivated();
        if (alive && !c.started_ && !c.destroyed_)
            scene_->QueueStart(c);
    }
}

void SceneObject::Deactivate(Component& c) {
    if (c.activatedCalled_) {
        c.activatedCalled_ = false;
        c.OnDeactivated();
    }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    if (destroyed_)
        throw std::logic_error("component added to destroyed object '" + name_ + "'");
    Component& ref = *c;
    c->owner_ = this;
    components_.push_back(std::move(c));
    // On a template the component is only stored; Spawn registers its copies. On an active live
    // object, OnCreate and OnActivated run before AddComponent returns.
    if (!live_)
        return;
    scene_->Register(ref);
    if (active_)
        Activate(ref);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : (live_ ? scene_->roots_ : scene_->templates_);
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it == list.end())
        return nullptr;
    // The caller now owns the object: SetParent stores it elsewhere, DestroyTree lets it die.
    // parent_ is left unchanged.
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    if (parent_)
        parent_->transform_.MarkDirty();
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || destroyed_)
        return;
    if (parent && parent->live_ != live_)
        throw std::logic_error("cannot mix templates and live objects under '" + name_ + "'");
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this)
            throw std::logic_error("'" + name_ + "' cannot become its own descendant");
    // World values must be read before the move, while the old parent still defines them.
    const Vec3 position = transform_.position();
    const float rotation = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();

    std::unique_ptr<SceneObject> self = DetachFromParent();
    parent_ = parent;
    (parent ? parent->children_ : (live_ ? scene_->roots_ : scene_->templates_))
        .push_back(std::move(self));
    transform_.MarkDirty();
    if (keepWorldPosition) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scaled by 2 gives local scale 3. A zero parent scale cannot
        // be divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    if (live_)
        RefreshActive(parent ? parent->active_ : true);
}

} // namespace engine
