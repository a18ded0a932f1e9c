/*
 * Builds a scene from loaded content in one pass of a short-lived Builder. Make creates an object
 * for a definition and recurses into its children, with the table's build steps adding components;
 * objects that need more are noted in lists. Build works through those lists once the objects
 * exist: references are wired, the objects held back for that are switched on, settle steps run,
 * and the hub wakes last. The order of calls in Build matters, since later steps look up what
 * earlier ones stored in built_ or the scene.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentTable.h"
#include "game/content/Content.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerContent.h"
#include "game/flow/MapManager.h"
#include "game/flow/PiecesManager.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

namespace {

// Makes the objects of the content's trees, live or as templates, with the components of the
// content's table, and remembers the objects whose components wire or settle once every object
// exists.
class Builder : public BuildContext {
public:
    // Content made by hand rather than loaded has no table of its own: the game's then.
    Builder(engine::Scene& scene, const Content& content)
        : scene_(scene), content_(content),
          table_(content.components ? content.components : GameComponents()) {}

    engine::Scene& scene() const override { return scene_; }
    const Content& content() const override { return content_; }
    // Set by HubObject, so it can be dereferenced only after that call: build steps of the
    // templates and the world run too early to ask for the hub.
    engine::Component& hub() const override { return *built_.hub; }
    const std::string& hubName() const override { return content_.hub.name; }
    engine::SceneObject* Template(const std::string& name) const override {
        return built_.templates.at(name);
    }

    BuiltScene Build() {
        table_->RegisterOperations(scene_.operations());
        Catalogs();
        // Templates come before the world, so a component of a live object can look one up by name
        // while it is being built.
        Templates();
        for (const ObjectDef& o : content_.world)
            Make(o, nullptr, true);
        HubObject();
        UIRoot();
        WireHub(*this, built_);
        WireComponents();
        WireHubParts(*this, *built_.hub);
        // Woken only now, so that the camera takes its follow offset from the wired hero.
        for (engine::SceneObject* object : deferred_)
            object->SetActive(true);
        Settle();
        // Last: the hub wakes with every reference in place and reads the saved progress.
        hubObject_->SetActive(true);
        // A member is not moved by a plain return, so the move is spelled out; it empties the
        // Builder's result, which makes Build a one-time call.
        return std::move(built_);
    }

private:
    // Pairs an object with the definition it came from. The definition is a pointer into content_,
    // which must stay put until Build returns.
    struct Made {
        engine::SceneObject* object;
        const ObjectDef* def;
    };

    void Catalogs() {
        auto& sprites = scene_.System<engine::SpriteCatalog>();
        for (const auto& [id, sprite] : content_.sprites)
            sprites.Define(id, sprite);
        auto& audio = scene_.System<engine::Audio>();
        for (const auto& [id, length] : content_.audioClips) {
            // An invalid_argument from AddClip carries no place in the content, so it is rethrown
            // with one: a bad clip "jump" reads "audio.json: /clips/jump: " and then the reason.
            try {
                audio.AddClip(id, length);
            } catch (const std::invalid_argument& e) {
                throw ContentError("audio.json: /clips/" + id + ": " + e.what());
            }
        }
    }

    // Pieces and lines are made before maps, because MapTemplate looks both up by name in built_.
    void Templates() {
        for (const PieceDef& piece : content_.pieces) {
            engine::SceneObject& root = scene_.CreateTemplate(piece.name);
            root.AddComponent<PiecesManager>().lenghPieces = piece.lenghPieces;
            Children(piece.objects, root, false);
            built_.pieces[piece.name] = &root;
        }
        for (const LineDef& line : content_.lines) {
            engine::SceneObject& root = scene_.CreateTemplate(line.name);
            Children(line.objects, root, false);
            built_.lines[line.name] = &root;
        }
        for (const MapDef& map : content_.maps)
            built_.maps[map.name] = &MapTemplate(map);
        for (const ObjectDef& t : content_.templates)
            built_.templates[t.name] = &Make(t, nullptr, false);
    }

    engine::SceneObject& MapTemplate(const MapDef& map) {
        engine::SceneObject& root = scene_.CreateTemplate(map.name);
        auto& manager = root.AddComponent<MapManager>();
        manager.mapMessage = map.mapMessage;
        manager.showScore = map.showScore;
        manager.iconGift = map.iconGift;
        manager.nameGift = map.nameGift;
        manager.infoGift = map.infoGift;
        manager.typeGift = map.typeGift;
        for (const std::string& piece : map.listPieces)
            manager.listPieces.push_back(built_.pieces.at(piece));
        if (!map.lineEnd.empty())
            manager.lineEnd = built_.lines.at(map.lineEnd);
        Children(map.objects, root, false);
        return root;
    }

    void HubObject() {
        hubObject_ = &scene_.CreateObject(content_.hub.name);
        // Off before GameManager is added, so that the component does not wake until Build
        // switches the object on at its end.
        hubObject_->SetActive(false);
        built_.hub = &hubObject_->AddComponent<GameManager>();
    }

    void UIRoot() {
        const ObjectDef& def = content_.uiRoot;
        engine::SceneObject& uiRoot = scene_.CreateObject(def.name);
        uiRoot.AddComponent<engine::UIRoot>().sortingOrder = content_.uiRootSortingOrder;
        Children(def.children, uiRoot, true);
        built_.uiRoot = &uiRoot;
    }

    void Children(const std::vector<ObjectDef>& defs, engine::SceneObject& parent, bool live) {
        for (const ObjectDef& child : defs)
            Make(child, &parent, live);
    }

    // Makes one object and, through Children, everything below it. A null parent makes it a root,
    // and `live` passes down unchanged, so a tree is either all live or all template.
    engine::SceneObject& Make(const ObjectDef& def, engine::SceneObject* parent, bool live) {
        engine::SceneObject* made = nullptr;
        if (live) {
            made = &scene_.CreateObject(def.name, parent);
        } else {
            made = &scene_.CreateTemplate(def.name);
            if (parent)
                made->SetParent(parent, false);
        }
        engine::SceneObject& object = *made;
        // Switched off before any component is added, so that nothing wakes that starts off;
        // an object whose components refer to others wakes only once they are wired.
        const bool defer = live && def.active && NeedsWiring(def);
        // An object that starts off in the content is not deferred, so waking the deferred ones
        // leaves it off. Templates are not deferred either, though their components are still
        // wired.
        object.SetActive(def.active && !defer);
        if (defer)
            deferred_.push_back(&object);
        object.traceActive = def.traceActive;
        object.SetTag(def.tag);
        // Set after the parent is, and as local values, so the definition's numbers are relative
        // to the parent.
        engine::Transform& t = object.transform();
        t.SetLocalPosition(def.position);
        t.SetLocalRotation(def.rotation);
        t.SetLocalScale(def.scale);
        Components(def, object);
        Children(def.children, object, live);
        return object;
    }

    static bool NeedsWiring(const ObjectDef& def) {
        for (const ComponentDef& c : def.components)
            if (c.entry->wire)
                return true;
        return false;
    }

    static bool NeedsSettling(const ObjectDef& def) {
        for (const ComponentDef& c : def.components)
            if (c.entry->settle)
                return true;
        return false;
    }

    // The UI rect first, then the components in table order with their plain values;
    // references come in WireComponents, once every object exists.
    void Components(const ObjectDef& def, engine::SceneObject& object) {
        if (def.size)
            object.AddComponent<engine::UIRect>(def.size->x, def.size->y);
        for (const ComponentDef& c : def.components)
            if (c.entry->build)
                c.entry->build(*this, c.value, object);
        // Recorded for templates as well as live objects, so references inside a template are
        // wired too.
        if (NeedsWiring(def))
            wires_.push_back({&object, &def});
        if (NeedsSettling(def))
            settles_.push_back({&object, &def});
    }

    // A leading '/' searches from the scene's roots; otherwise the path starts at `from`. A miss
    // becomes a ContentError whose place is the definition's `where`, "/components" and `field`,
    // so `field` must bring its own leading slash.
    engine::SceneObject* Resolve(engine::SceneObject& from, const std::string& path,
                                 const ObjectDef& def, const std::string& field) const override {
        engine::SceneObject* found =
            path.starts_with('/') ? Find(path.substr(1)) : from.FindPath(path);
        if (!found)
            throw ContentError(def.where + "/components" + field + ": no object at \"" + path +
                               "\"");
        return found;
    }

    void WireComponents() {
        for (const Made& made : wires_)
            for (const ComponentDef& c : made.def->components)
                if (c.entry->wire)
                    c.entry->wire(*this, *made.def, c.value, *made.object);
    }

    // Step by step through the table, so that every control is bound before any clip player's
    // events are checked.
    void Settle() {
        for (const ComponentEntry& entry : table_->entries()) {
            if (!entry.settle)
                continue;
            // Entries are matched by address, so the definitions must have been read with this
            // same table; one from another table would be passed over.
            for (const Made& made : settles_)
                for (const ComponentDef& c : made.def->components)
                    if (c.entry == &entry)
                        entry.settle(*this, *made.def, c.value, *made.object);
        }
    }

    // A path such as "UIRoot/boxMessage": the first name is a root object.
    engine::SceneObject* Find(const std::string& path) const override {
        // "UIRoot/boxMessage" splits into the root "UIRoot" and the rest, "boxMessage"; without a
        // slash, substr takes the whole path as the root's name. The first root of that name not
        // yet destroyed decides the result, even when the rest is not found under it.
        const std::size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (const auto& object : scene_.roots())
            if (object->name() == root && !object->destroyed())
                return slash == std::string::npos ? object.get()
                                                  : object->FindPath(path.substr(slash + 1));
        return nullptr;
    }

    engine::Scene& scene_;
    const Content& content_;
    const std::shared_ptr<const ComponentTable> table_;
    BuiltScene built_;
    engine::SceneObject* hubObject_ = nullptr;
    std::vector<Made> wires_;
    std::vector<Made> settles_;
    std::vector<engine::SceneObject*> deferred_;
};

} // namespace

BuiltScene BuildScene(engine::Scene& scene, const Content& content) {
    return Builder(scene, content).Build();
}

} // namespace game
