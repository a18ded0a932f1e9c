#include "app/HeadlessGame.h"

#include "app/GameRun.h"

#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UIInput.h"

namespace app {

game::Content HeadlessGame::LoadContent(const AppOptions& options) {
    return game::LoadContent(ContentDirOf(options));
}

HeadlessGame::HeadlessGame(const AppOptions& options, const game::Content& content,
                           std::ostream* traceOut)
    : HeadlessGame(options, content, traceOut, Start{}) {}

HeadlessGame::HeadlessGame(const AppOptions& options, const game::Content& content,
                           std::ostream* traceOut, Start start)
    : seed_(run::Seed(options)), platform_(scene_), trace_(scene_, traceOut) {
    scene_.System<engine::Screen>().SetSize(start.screenWidth, start.screenHeight);
    if (!start.store) {
        run::BuildScene(scene_, options, content, seed_);
        return;
    }
    // A replay's own progress in place of the save folder's, attached before the hub wakes
    // and reads it; otherwise as run::BuildScene.
    scene_.random.InitState(seed_);
    scene_.System<engine::UIInput>();
    scene_.System<engine::Prefs>().Attach(std::move(start.store));
    game::BuildScene(scene_, content);
}

void HeadlessGame::RunFrame(double step) {
    if (step == engine::HeadlessPlatform::kFrameSeconds) {
        platform_.RunFrame();
        return;
    }
    // The platform only runs its own step; the scene runs any.
    frameStep_ = step;
    scene_.RunFrame(step);
    frameStep_ = engine::HeadlessPlatform::kFrameSeconds;
}

ScriptRunner::End HeadlessGame::Play(const std::vector<ScriptCommand>& commands,
                                     std::optional<long long> frameCap) {
    return ScriptRunner(platform_, trace_, frameCap).Run(commands);
}

bool HeadlessGame::Finish(const char* reason) {
    return run::Finish(scene_, trace_, reason, frames(), seed_);
}

bool HeadlessGame::persistent() {
    return run::Persistent(scene_);
}

} // namespace app
