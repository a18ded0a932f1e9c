#include "ShippedWorld.h"

#include "ContentPack.h"

#include "engine/store/Prefs.h"
#include "game/flow/GameManager.h"

namespace game::testing {

const Content& ShippedContentData() {
    static const Content content = LoadContent(ShippedContent());
    return content;
}

ShippedWorld::ShippedWorld() : platform(scene) {
    scene.random.InitState(5);
    scene.System<engine::Prefs>().Attach(MemoryStore());
    built = BuildScene(scene, ShippedContentData());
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
