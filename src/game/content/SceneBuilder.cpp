#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"
#include "game/content/Content.h"
#include "game/content/HeroFields.h"
#include "game/content/HubFields.h"
#include "game/content/WidgetComponents.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapManager.h"
#include "game/flow/PiecesManager.h"
#include "game/hero/CheckItems.h"
#include "game/hero/CheckMagnet.h"
#include "game/hero/ClotheManager.h"
#include "game/hero/PlayAreaInput.h"
#include "game/hero/PlayerManager.h"
#include "game/items/BombFreeze.h"
#include "game/items/MoveItems.h"
#include "game/items/RotateItems.h"
#include "game/scenery/CameraManager.h"
#include "game/scenery/EnviromentManager.h"
#include "game/scenery/Parallax.h"
#include "game/scenery/ShadowManager.h"
#include "game/scoring/EffectUpScore.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

namespace {

// Makes the objects of the content's trees, live or as templates, and remembers what can only
// be settled once every object exists: the controls' targets and the clip players' events.
class Builder {
public:
    Builder(engine::Scene& scene, const Content& content) : scene_(scene), content_(content) {}

    BuiltScene Build() {
        Catalogs();
        Templates();
        for (const ObjectDef& o : content_.world)
            Make(o, nullptr, true);
        HubObject();
        UIRoot();
        Wire();
        WireGameComponents();
        WireHubParts();
        // Woken only now, so that the camera takes its follow offset from the wired hero.
        for (engine::SceneObject* object : deferred_)
            object->SetActive(true);
        BindControls();
        CheckClipPlayerEvents();
        // Last: the hub wakes with every reference in place and reads the saved progress.
        hubObject_->SetActive(true);
        return std::move(built_);
    }

private:
    struct PendingButton {
        engine::Button* button;
        const ObjectDef* def;
    };
    struct PendingWire {
        engine::SceneObject* object;
        const ObjectDef* def;
    };
    struct BuiltClipPlayer {
        engine::ClipPlayer* clipPlayer;
        const ObjectDef* def;
    };

    void Catalogs() {
        auto& sprites = scene_.System<engine::SpriteCatalog>();
        for (const auto& [id, sprite] : content_.sprites)
            sprites.Define(id, sprite);
        auto& audio = scene_.System<engine::Audio>();
        for (const auto& [id, length] : content_.audioClips) {
            try {
                audio.AddClip(id, length);
            } catch (const std::invalid_argument& e) {
                throw ContentError("audio.json: /clips/" + id + ": " + e.what());
            }
        }
    }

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
        object.SetActive(def.active && !defer);
        if (defer)
            deferred_.push_back(&object);
        object.traceActive = def.traceActive;
        object.SetTag(def.tag);
        engine::Transform& t = object.transform();
        t.SetLocalPosition(def.position);
        t.SetLocalRotation(def.rotation);
        t.SetLocalScale(def.scale);
        Components(def, object);
        GameComponents(def, object);
        Children(def.children, object, live);
        return object;
    }

    static bool NeedsWiring(const ObjectDef& def) {
        return def.player || def.playAreaInput || def.checkItems || def.checkMagnet ||
               def.cameraManager || def.shadow || def.parallax || def.enviroment || def.moveItems ||
               def.bombFreeze || def.widgets.NeedsWiring();
    }

    // Adds the game's components with their plain values; references come in
    // WireGameComponents, once every object exists.
    void GameComponents(const ObjectDef& def, engine::SceneObject& object) {
        if (def.clothes)
            object.AddComponent<ClotheManager>().listClothes = def.clothes->listClothes;
        if (def.rotateItems)
            object.AddComponent<RotateItems>().time = def.rotateItems->time;
        if (def.player) {
            auto& player = object.AddComponent<PlayerManager>();
            for (const JumpField& field : JumpFields())
                player.*field.member = def.player->jumps.at(field.name);
            player.sensMove = def.player->sensMove;
            player.maxRotate = def.player->maxRotate;
            player.timeMagnet = def.player->timeMagnet;
        }
        if (def.playAreaInput)
            object.AddComponent<PlayAreaInput>().keySpeed = def.playAreaInput->keySpeed;
        if (def.checkItems)
            object.AddComponent<CheckItems>();
        if (def.checkMagnet)
            object.AddComponent<CheckMagnet>();
        if (def.cameraManager)
            object.AddComponent<CameraManager>().offsetFlying = def.cameraManager->offsetFlying;
        if (def.shadow)
            object.AddComponent<ShadowManager>().range = def.shadow->range;
        if (def.parallax)
            object.AddComponent<Parallax>().parallaxEffect = def.parallax->parallaxEffect;
        if (def.enviroment)
            object.AddComponent<EnviromentManager>().listEnviroment =
                def.enviroment->listEnviroment;
        if (def.moveItems)
            object.AddComponent<MoveItems>().isLoop = def.moveItems->isLoop;
        if (def.bombFreeze)
            object.AddComponent<BombFreeze>().freeze = def.bombFreeze->freeze;
        BuildWidgets(def, object);
        if (NeedsWiring(def))
            wires_.push_back({&object, &def});
    }

    // A local path from the object, or a root path when it starts with '/'.
    engine::SceneObject* Resolve(engine::SceneObject& from, const std::string& path,
                                 const ObjectDef& def, const std::string& field) const {
        engine::SceneObject* found =
            path.starts_with('/') ? Find(path.substr(1)) : from.FindPath(path);
        if (!found)
            throw ContentError(def.where + "/components" + field + ": no object at \"" + path +
                               "\"");
        return found;
    }

    void WireGameComponents() {
        for (const PendingWire& w : wires_) {
            engine::SceneObject& o = *w.object;
            const ObjectDef& def = *w.def;
            if (def.player)
                WirePlayer(o, def);
            if (def.playAreaInput)
                o.GetComponent<PlayAreaInput>()->myPlayer =
                    Resolve(o, "/" + def.playAreaInput->myPlayer, def, "/playAreaInput/myPlayer")
                        ->GetComponent<PlayerManager>();
            if (def.checkItems)
                o.GetComponent<CheckItems>()->myPlayer =
                    Resolve(o, "/" + def.checkItems->myPlayer, def, "/checkItems/myPlayer")
                        ->GetComponent<PlayerManager>();
            if (def.checkMagnet)
                o.GetComponent<CheckMagnet>()->myPlayer =
                    Resolve(o, "/" + def.checkMagnet->myPlayer, def, "/checkMagnet/myPlayer")
                        ->GetComponent<PlayerManager>();
            if (def.cameraManager)
                o.GetComponent<CameraManager>()->follower =
                    Resolve(o, "/" + def.cameraManager->follower, def, "/cameraManager/follower");
            if (def.shadow) {
                auto* shadow = o.GetComponent<ShadowManager>();
                shadow->follower = Resolve(o, "/" + def.shadow->follower, def, "/shadow/follower");
                shadow->mySprite = o.GetComponent<engine::SpriteRenderer>();
            }
            if (def.parallax) {
                auto* layer = o.GetComponent<Parallax>();
                layer->cam = Resolve(o, "/" + def.parallax->cam, def, "/parallax/cam");
                for (const std::string& path : def.parallax->listContent)
                    layer->listContent.push_back(Resolve(o, path, def, "/parallax/listContent"));
            }
            if (def.enviroment)
                for (const std::string& path : def.enviroment->listSpriteRender)
                    o.GetComponent<EnviromentManager>()->listSpriteRender.push_back(
                        Resolve(o, path, def, "/enviroment/listSpriteRender")
                            ->GetComponent<engine::SpriteRenderer>());
            if (def.moveItems)
                WireWaypoints(o, def);
            if (def.bombFreeze)
                o.GetComponent<BombFreeze>()->fuse =
                    Resolve(o, def.bombFreeze->fuse, def, "/bombFreeze/fuse");
            WireWidgets(def, o,
                        [&](engine::SceneObject& from, const std::string& path,
                            const std::string& field) { return Resolve(from, path, def, field); });
        }
    }

    void WirePlayer(engine::SceneObject& o, const ObjectDef& def) {
        auto& player = *o.GetComponent<PlayerManager>();
        for (const RigField& field : RigFields())
            player.*field.member = Resolve(o, def.player->rig.at(field.name), def,
                                           std::string("/player/rig/") + field.name);
        for (const std::string& path : def.player->listClothes)
            player.listClothes.push_back(
                Resolve(o, path, def, "/player/listClothes")->GetComponent<ClotheManager>());
        player.myAudio = o.GetComponent<engine::AudioSource>();
        for (const EffectField& field : EffectFields())
            if (const auto it = def.player->effects.find(field.name);
                it != def.player->effects.end())
                player.*field.member = built_.templates.at(it->second);
        auto& audio = scene_.System<engine::Audio>();
        for (const SoundListField& field : SoundListFields())
            if (const auto it = def.player->soundLists.find(field.name);
                it != def.player->soundLists.end())
                for (const std::string& clip : it->second)
                    (player.*field.member).push_back(audio.FindClip(clip));
        if (!def.player->audioSaveMe.empty())
            player.audioSaveMe = audio.FindClip(def.player->audioSaveMe);
    }

    // Waypoints are siblings of the moving object, so that they stay put while it moves.
    void WireWaypoints(engine::SceneObject& o, const ObjectDef& def) {
        auto& mover = *o.GetComponent<MoveItems>();
        engine::SceneObject* parent = o.parent();
        for (const MoveItemsDef::Waypoint& point : def.moveItems->listPath) {
            engine::SceneObject* target =
                parent ? parent->FindPath(point.target) : Find(point.target);
            if (!target)
                throw ContentError(def.where +
                                   "/components/moveItems/listPath: no sibling named \"" +
                                   point.target + "\"");
            mover.listPath.emplace_back(target, point.time);
        }
    }

    template <typename T> T* Part(const std::string& path, const char* field) const {
        engine::SceneObject* object = Find(path);
        T* part = object ? object->GetComponent<T>() : nullptr;
        if (!part)
            throw ContentError("game.json: /hub/" + std::string(field) + ": no such part at \"" +
                               path + "\"");
        return part;
    }

    void WireHubParts() {
        GameManager& hub = *built_.hub;
        const HubDef& def = content_.hub;
        if (!def.myPlayer.empty())
            hub.myPlayer = Part<PlayerManager>(def.myPlayer, "myPlayer");
        if (!def.myCamera.empty())
            hub.myCamera = Part<CameraManager>(def.myCamera, "myCamera");
        for (const std::string& path : def.listParallax)
            hub.listParallax.push_back(Part<Parallax>(path, "listParallax"));
        for (const std::string& path : def.listEnviroment)
            hub.listEnviroment.push_back(Part<EnviromentManager>(path, "listEnviroment"));
    }

    void Components(const ObjectDef& def, engine::SceneObject& object) {
        if (def.size)
            object.AddComponent<engine::UIRect>(def.size->x, def.size->y);
        if (def.sprite) {
            auto& renderer = object.AddComponent<engine::SpriteRenderer>();
            renderer.sprite = def.sprite->sprite;
            renderer.sortingOrder = def.sprite->sortingOrder;
            renderer.color = def.sprite->color;
            renderer.flipX = def.sprite->flipX;
        }
        if (def.image) {
            auto& image = object.AddComponent<engine::Image>();
            image.sprite = def.image->sprite;
            image.color = def.image->color;
        }
        if (def.text) {
            auto& text = object.AddComponent<engine::Text>();
            text.text = def.text->text;
            text.fontSize = def.text->fontSize;
            text.color = def.text->color;
            text.alignment = def.text->alignment;
        }
        if (def.collider)
            Collider(*def.collider, object);
        if (def.camera) {
            auto& camera = object.AddComponent<engine::Camera>();
            camera.orthographicSize = def.camera->orthographicSize;
            camera.main = def.camera->main;
            camera.backgroundColor = def.camera->backgroundColor;
        }
        if (def.audioSource)
            AudioSource(*def.audioSource, object);
        if (def.button) {
            auto& button = object.AddComponent<engine::Button>();
            button.SetInteractable(def.button->interactable);
            buttons_.push_back({&button, &def});
        }
        if (def.clipPlayer) {
            auto& clipPlayer = object.AddComponent<engine::ClipPlayer>();
            for (const auto& [state, clip] : def.clipPlayer->states)
                clipPlayer.AddState(state, content_.clips.at(clip));
            clipPlayer.defaultState = def.clipPlayer->defaultState;
            clipPlayers_.push_back({&clipPlayer, &def});
        }
        if (def.effectUpScore) {
            auto& countUp = object.AddComponent<EffectUpScore>();
            countUp.timeEffect = def.effectUpScore->timeEffect;
            countUp.colorEffect = def.effectUpScore->colorEffect;
            countUp.addSizeFont = def.effectUpScore->addSizeFont;
            // The count's sound plays from a source of its own on the label.
            if (!def.effectUpScore->audioEffect.empty())
                countUp.audioEffect = &object.AddComponent<engine::AudioSource>(
                    scene_.System<engine::Audio>().FindClip(def.effectUpScore->audioEffect));
        }
    }

    static void Collider(const ColliderDef& def, engine::SceneObject& object) {
        engine::Collider* collider = nullptr;
        if (def.shape == ColliderDef::Shape::Box)
            collider = &object.AddComponent<engine::BoxCollider>(def.size);
        else
            collider = &object.AddComponent<engine::CircleCollider>(def.radius);
        collider->offset = def.offset;
        collider->SetDynamic(def.dynamic);
    }

    void AudioSource(const AudioSourceDef& def, engine::SceneObject& object) {
        engine::AudioClipRef clip;
        if (!def.clip.empty())
            clip = scene_.System<engine::Audio>().FindClip(def.clip);
        auto& source = object.AddComponent<engine::AudioSource>(clip);
        source.loop = def.loop;
        source.playOnActivate = def.playOnActivate;
        source.SetVolume(def.volume);
    }

    // A path such as "UIRoot/boxMessage": the first name is a root object.
    engine::SceneObject* Find(const std::string& path) const {
        const std::size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (const auto& object : scene_.roots())
            if (object->name() == root && !object->destroyed())
                return slash == std::string::npos ? object.get()
                                                  : object->FindPath(path.substr(slash + 1));
        return nullptr;
    }

    void Wire() {
        GameManager& hub = *built_.hub;
        for (const std::string& name : content_.hub.listMaps)
            hub.listMaps.push_back(built_.maps.at(name));
        auto& audio = scene_.System<engine::Audio>();
        for (const std::string& clip : content_.hub.listBGMusic)
            hub.listBGMusic.push_back(audio.FindClip(clip));
        for (const HubField& field : HubFields())
            WireField(hub, field, content_.hub.refs.at(field.name));
    }

    void WireField(GameManager& hub, const HubField& field, const std::string& ref) {
        using K = HubField::Kind;
        if (field.kind == K::Clip) {
            hub.*std::get<engine::AudioClipRef GameManager::*>(field.member) =
                scene_.System<engine::Audio>().FindClip(ref);
            return;
        }
        engine::SceneObject* object =
            field.kind == K::Template ? built_.templates.at(ref) : Find(ref);
        if (!object)
            throw ContentError("game.json: /hub/" + std::string(field.name) + ": no object at \"" +
                               ref + "\"");
        switch (field.kind) {
        case K::Object:
        case K::Template:
            hub.*std::get<engine::SceneObject * GameManager::*>(field.member) = object;
            break;
        case K::Button:
            hub.*std::get<engine::Button * GameManager::*>(field.member) =
                object->GetComponent<engine::Button>();
            break;
        case K::Text:
            hub.*std::get<engine::Text * GameManager::*>(field.member) =
                object->GetComponent<engine::Text>();
            break;
        case K::ClipPlayer:
            hub.*std::get<engine::ClipPlayer * GameManager::*>(field.member) =
                object->GetComponent<engine::ClipPlayer>();
            break;
        case K::AudioSource:
            hub.*std::get<engine::AudioSource * GameManager::*>(field.member) =
                object->GetComponent<engine::AudioSource>();
            break;
        case K::Clip:
            break;
        }
    }

    // The component of the target object that answers the operation, or null.
    engine::Component* TargetOf(const ButtonDef& def) const {
        const auto& ops = engine::Operations::Global();
        if (def.target.empty() || def.target == content_.hub.name)
            return ops.Find(*built_.hub, def.op) ? built_.hub : nullptr;
        engine::SceneObject* object = Find(def.target);
        if (!object)
            return nullptr;
        for (const auto& component : object->components())
            if (ops.Find(*component, def.op))
                return component.get();
        return nullptr;
    }

    void BindControls() {
        for (const PendingButton& pending : buttons_) {
            const ButtonDef& def = *pending.def->button;
            engine::Component* target = TargetOf(def);
            if (!target) {
                const std::string who = def.target.empty() ? content_.hub.name : def.target;
                throw ContentError(pending.def->where +
                                   "/components/button/op: no component of \"" + who +
                                   "\" answers the operation \"" + def.op + "\"");
            }
            pending.button->Bind(*target, def.op, def.arg);
        }
    }

    // An event that no component of its object answers would do nothing at run time.
    void CheckClipPlayerEvents() const {
        for (const BuiltClipPlayer& built : clipPlayers_) {
            const std::vector<std::string> unanswered = built.clipPlayer->UnansweredOperations();
            if (!unanswered.empty())
                throw ContentError(built.def->where + "/components/clipPlayer: no component of \"" +
                                   built.def->name + "\" answers the clip event operation \"" +
                                   unanswered.front() + "\"");
        }
    }

    engine::Scene& scene_;
    const Content& content_;
    BuiltScene built_;
    engine::SceneObject* hubObject_ = nullptr;
    std::vector<PendingButton> buttons_;
    std::vector<PendingWire> wires_;
    std::vector<engine::SceneObject*> deferred_;
    std::vector<BuiltClipPlayer> clipPlayers_;
};

} // namespace

BuiltScene BuildScene(engine::Scene& scene, const Content& content) {
    return Builder(scene, content).Build();
}

} // namespace game
