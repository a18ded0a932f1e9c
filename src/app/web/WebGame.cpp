/*
 * Builds the game for a browser page and drives it in one of two ways. On a player's page Start
 * hands the frames to the browser; on a test page PlayScript can run a whole script in one call
 * and return the trace as text. Whether a seed was given decides between the two, and with it the
 * frame length, the trace and the pausing. The constructor does all the loading, so bad content
 * throws before any frame runs.
 */
#include "app/web/WebGame.h"

#include "app/GameRun.h"
#include "app/ObjectPattern.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/sdl/SoundBank.h"
#include "engine/ui/UIRoot.h"
#include "game/content/JsonReader.h"
#include "game/widgets/NotSavingNotice.h"
#include "game/widgets/PauseMenu.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace app {

namespace {

const std::filesystem::path kAssetsDir = WebGame::kAssets;

// The seed is passed on only as the page gave it: its presence is what testPage() reads later.
AppOptions OptionsFor(const WebGame::PageOptions& page) {
    AppOptions options;
    options.seed = page.seed;
    options.contentDir = kAssetsDir / "data";
    options.saveDir = WebGame::kSaveDir;
    options.mute = page.mute;
    return options;
}

engine::WebPlatformOptions PlatformOptions(const AppOptions& options, bool testPage) {
    engine::WebPlatformOptions platform;
    platform.artDir = kAssetsDir / "art";
    platform.fontFile = kAssetsDir / "fonts" / "DejaVuSans.ttf";
    const std::filesystem::path sounds = kAssetsDir / "sounds.json";
    // Read without the test for a missing file that WindowGame::LoadSounds makes: here the sounds
    // are packed with the page.
    platform.sounds =
        engine::SoundBank::Parse(game::ReadContentFile(sounds, "sounds.json"), "sounds.json");
    platform.sound = !options.mute;
    // A test page plays the frames a headless run plays, so that the same script gives the
    // same trace.
    if (testPage)
        platform.fixedStep = engine::HeadlessPlatform::kFrameSeconds;
    // Kept on every page, since the exported benchmark function may ask for them at any moment.
    platform.keepFrameTimes = true;
    return platform;
}

} // namespace

// The content is loaded in the initialiser list and the platform made only in the body, so bad
// content throws before the canvas is touched. testPage() can be used in the body because options_
// is already set.
WebGame::WebGame(const PageOptions& page)
    : options_(OptionsFor(page)), seed_(run::Seed(options_)),
      content_(game::LoadContent(options_.contentDir)) {
    platform_ =
        std::make_unique<engine::WebPlatform>(scene_, PlatformOptions(options_, testPage()));
    // A test page keeps its trace to hand back; a player's page writes none.
    trace_ = std::make_unique<Trace>(scene_, testPage() ? &traceText_ : nullptr);
    run::SetUpGame(scene_, options_, content_, seed_);
    saves_ = std::make_unique<engine::WebSaves>(scene_, [this](const std::string&) {
        if (notSavingShown_)
            return;
        // Set before the notice is built, so later calls return at once and the notices do not
        // pile up.
        notSavingShown_ = true;
        // Over everything: the front UI root's last child.
        engine::SceneObject* front = nullptr;
        // Each root visited replaces the one before, so the last one visited is taken as the
        // front. With no root, front stays null and nothing is shown.
        engine::UIRoot::ForEach(scene_, [&](engine::UIRoot& root) { front = &root.sceneObject(); });
        if (front)
            game::ShowNotSavingNotice(*front);
    });
    platform_->PreloadArt();
    // Nobody is there to resume a test page's scripted run.
    if (!testPage())
        platform_->SetVisibilityListener([this](bool visible) {
            // Only hiding acts: a page shown again stays paused.
            if (!visible)
                game::PauseGame(scene_);
        });
}

void WebGame::Start(std::function<void()> afterFrame) {
    platform_->RunInBrowser(std::move(afterFrame));
}

std::string WebGame::PlayScript(const std::string& text) {
    std::vector<ScriptCommand> commands;
    try {
        // The whole text is parsed before a frame runs, so a script with an error leaves the game
        // as it was. The callback lets the parser check operation names against those this scene
        // knows.
        commands = ParseScript(text, "script", [this](const std::string& name) {
            return scene_.operations().Knows(name);
        });
    } catch (const ScriptError& e) {
        return std::string("error: ") + e.what() + "\n";
    }
    ScriptRunner(*platform_, *trace_).Run(commands);
    // Must come before the text is read, as it adds the summary line to traceText_.
    run::Finish(scene_, *trace_, "script", platform_->framesRun(), seed_);
    // The buffer is not cleared, so the text starts with what was traced while the scene was being
    // built.
    return traceText_.str();
}

std::string WebGame::Dump(const std::string& paths) {
    std::vector<ObjectPattern> patterns;
    std::istringstream words(paths);
    for (std::string word; words >> word;) {
        // The first bad word turns the whole answer into an object with just "error"; nothing is
        // dumped for the good ones before it.
        if (const std::string problem = ObjectPattern::Problem(word); !problem.empty())
            return nlohmann::json{{"error", problem}}.dump();
        patterns.emplace_back(word);
    }
    return ScriptRunner::DumpFields(scene_, patterns).dump();
}

} // namespace app
