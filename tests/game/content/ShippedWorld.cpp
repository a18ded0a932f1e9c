/*
 * Builds the game's scene from content that is loaded once and then shared by the fixtures, and
 * finds root objects by name.
 */
#include "ShippedWorld.h"

#include "ContentPack.h"

#include "game/content/SceneSetup.h"
#include "game/flow/GameManager.h"

namespace game::testing {

const Content& ShippedContentData() {
    static const Content content = LoadContent(ShippedContent());
    return content;
}

ShippedWorld::ShippedWorld() : platform(scene) {
    // The hero is read from the hub, so the scene must be set up first.
    built = SetUpScene(scene, ShippedContentData(), {5, MemoryStore()});
    hub = built.hub;
    hero = hub->myPlayer;
}

engine::SceneObject* ShippedWorld::Root(const std::string& name) const {
    for (const auto& object : scene.roots())
        if (object->name() == name)
            return object.get();
    return nullptr;
}

} // namespace game::testing
