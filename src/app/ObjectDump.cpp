/*
 * Describes scene objects and the main camera as JSON. AddObjects resolves each pattern to objects
 * and turns each of them into an entry through DumpObject, which writes the transform and then
 * lets two helpers add what the object's components offer. A key for a component appears only if
 * the object has that component, so a reader can tell "no text" from an empty text. Nothing in the
 * scene is changed.
 */
#include "app/ObjectDump.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

nlohmann::json Triple(engine::Vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

nlohmann::json Rgba(engine::Color c) {
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

// A SpriteRenderer wins over an Image when an object has both, as they share the keys sprite,
// color and drawn. Text is looked up on its own, so an entry can carry a sprite and a text
// together.
void AddLook(nlohmann::json& entry, const engine::SceneObject& object) {
    if (const auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
        entry["sprite"] = sprite->sprite;
        entry["color"] = Rgba(sprite->color);
        // The component's own enabled flag; whether the object is active is told apart from it by
        // active and ownActive.
        entry["drawn"] = sprite->enabled();
        entry["flipX"] = sprite->flipX;
    } else if (const auto* image = object.GetComponent<engine::Image>()) {
        entry["sprite"] = image->sprite;
        entry["color"] = Rgba(image->color);
        entry["drawn"] = image->enabled();
    }
    if (const auto* text = object.GetComponent<engine::Text>())
        entry["text"] = {{"text", text->text},
                         {"color", Rgba(text->color)},
                         {"fontSize", text->fontSize},
                         {"drawn", text->enabled()}};
}

// A missing tappable key means there is no Button, while false means there is one that is not
// interactable.
void AddBehaviour(nlohmann::json& entry, const engine::SceneObject& object) {
    if (const auto* button = object.GetComponent<engine::Button>())
        entry["tappable"] = button->interactable();
    if (const auto* player = object.GetComponent<engine::ClipPlayer>())
        entry["anim"] = {{"state", player->currentState()},
                         {"time", player->stateTime()},
                         {"playing", player->isPlaying()}};
}

} // namespace

nlohmann::json DumpObject(const engine::SceneObject& object) {
    const engine::Transform& t = object.transform();
    // The position is in world space but rotation and scale are local, so an object under a scaled
    // parent cannot be rebuilt from its entry alone.
    nlohmann::json entry = {{"path", object.Path()},
                            {"active", object.IsActive()},
                            {"ownActive", object.IsActiveSelf()},
                            {"position", Triple(t.position())},
                            {"rotation", t.localRotation()},
                            {"scale", Triple(t.localScale())}};
    AddLook(entry, object);
    AddBehaviour(entry, object);
    return entry;
}

nlohmann::json DumpCamera(const engine::Scene& scene) {
    const engine::Camera* camera = engine::Camera::Main(scene);
    // Becomes a JSON null, so the caller gets a value to write in either case.
    if (!camera)
        return nullptr;
    // orthographicSize is half the height: with a size of 5 and an aspect of 0.5 the height is 10
    // and the view is [5, 10].
    const float height = 2 * camera->orthographicSize;
    return {{"path", camera->sceneObject().Path()},
            {"position", Triple(camera->transform().position())},
            {"size", camera->orthographicSize},
            {"view", nlohmann::json::array({height * camera->aspect(), height})}};
}

void AddObjects(nlohmann::json& fields, const engine::Scene& scene,
                const std::vector<ObjectPattern>& patterns) {
    // Both start as arrays, so the two keys hold [] and not null when there is nothing to list.
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json missing = nlohmann::json::array();
    // An object named by two patterns gets two entries; nothing is merged.
    for (const ObjectPattern& pattern : patterns) {
        const auto found = pattern.Find(scene);
        if (found.empty())
            missing.push_back(pattern.text());
        for (const engine::SceneObject* object : found)
            objects.push_back(DumpObject(*object));
    }
    fields["objects"] = std::move(objects);
    fields["missing"] = std::move(missing);
}

} // namespace app
