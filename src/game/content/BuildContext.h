#pragma once

#include "engine/audio/AudioClip.h"

#include <string>

namespace engine {
class Component;
class Operations;
class Scene;
class SceneObject;
} // namespace engine

namespace game {

struct Content;
struct ObjectDef;

// What a component's build, wire and settle steps work with while BuildScene makes the scene.
class BuildContext {
public:
    virtual ~BuildContext() = default;

    virtual engine::Scene& scene() const = 0;
    virtual const Content& content() const = 0;
    // The operations the scene answers by name.
    engine::Operations& operations() const;
    // An audio clip of audio.json, already added to the scene.
    engine::AudioClipRef Clip(const std::string& id) const;

    // A path such as "UIRoot/boxMessage": the first name is a root object; null when there is
    // no object there.
    virtual engine::SceneObject* Find(const std::string& path) const = 0;
    // A local path from the object, or a root path when it starts with '/'; throws a
    // ContentError at `field` below the object's "components" when there is none.
    virtual engine::SceneObject* Resolve(engine::SceneObject& from, const std::string& path,
                                         const ObjectDef& def, const std::string& field) const = 0;
    // A template of game.json's "templates", already made.
    virtual engine::SceneObject* Template(const std::string& name) const = 0;
    // The hub, which a control without a target calls, and its object's name.
    virtual engine::Component& hub() const = 0;
    virtual const std::string& hubName() const = 0;
};

} // namespace game
