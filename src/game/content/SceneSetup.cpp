#include "game/content/SceneSetup.h"

#include "engine/ads/RewardedVideo.h"
#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UIInput.h"
#include "game/widgets/NotSavingNotice.h"

#include <utility>

namespace game {

BuiltScene SetUpScene(engine::Scene& scene, const Content& content, SceneStart start) {
    scene.random.InitState(start.seed);
    scene.System<engine::UIInput>();
    const bool cannotSave = start.progress && start.progress->CannotSave();
    // Before the scene is built: the hub reads the saved level and keys when it wakes.
    scene.System<engine::Prefs>().Attach(std::move(start.progress));
    // Before the scene is built: the advert controller asks for a video when it first runs.
    engine::RewardedVideo::Shared(scene).Configure(start.ads);
    BuiltScene built = BuildScene(scene, content);
    if (cannotSave && built.uiRoot)
        ShowNotSavingNotice(*built.uiRoot);
    return built;
}

} // namespace game
