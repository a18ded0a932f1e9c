#include "../engine/platform/sdl/SdlTestSupport.h"

#include "app/HeadlessGame.h"
#include "app/WindowGame.h"

#include "engine/anim/DataError.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/widgets/GamePause.h"

#include <SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace engine::testing_sdl {
namespace {

namespace fs = std::filesystem;

// The shipped game in a window on the dummy drivers, on a fresh save.
class WindowGameFixture : public testing::Test {
protected:
    WindowGameFixture() {
        UseDummyDrivers();
        options.seed = 5;
        options.mute = true;
        options.saveDir = dir.path() / "save";
        content = app::HeadlessGame::LoadContent(options);
    }

    // Small windows: what these tests look at does not need many pixels drawn.
    app::WindowGame& Open(int width = 160, int height = 240, bool paced = true) {
        SdlPlatformOptions platform =
            app::WindowGame::PlatformOptions(options, app::WindowAssets::For({}), {});
        // The dummy display is smaller than the window: keep the size asked for.
        platform.fitToDisplay = false;
        platform.width = width;
        platform.height = height;
        platform.paced = paced;
        platform.vsync = paced;
        game.emplace(options, content, std::move(platform), &trace);
        return *game;
    }

    TempDir dir;
    app::AppOptions options;
    game::Content content;
    std::ostringstream trace;
    std::optional<app::WindowGame> game;
};

struct FocusCase {
    const char* name;
    bool scripted;
    bool pauses;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowGameFocus : public WindowGameFixture, public testing::WithParamInterface<FocusCase> {};

// A game the player plays pauses when the window loses the focus; a scripted one, which nobody
// is there to resume, plays on.
TEST_P(WindowGameFocus, LosingTheFocusPausesOnlyAPlayersGame) {
    if (GetParam().scripted)
        options.scriptFile = dir.path() / "some.script";
    app::WindowGame& window = Open();
    for (int i = 0; i < 3; ++i)
        window.platform().RunFrame();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    lost.window.windowID = SDL_GetWindowID(window.platform().window());
    SDL_PushEvent(&lost);
    window.platform().RunFrame();
    const double before = window.scene().time.time();
    window.platform().RunFrame();

    EXPECT_EQ(window.scene().System<game::GamePause>().paused(), GetParam().pauses);
    EXPECT_EQ(window.scene().time.time() == before, GetParam().pauses);
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowGameFocus,
                         testing::Values(FocusCase{"Played", false, true},
                                         FocusCase{"Scripted", true, false}),
                         ByName());

struct SizeCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowGameScript : public WindowGameFixture, public testing::WithParamInterface<SizeCase> {};

// A script written for the 640 x 960 screen taps the same places in a window of another size or
// shape: the tutorial's message closes and the run starts.
TEST_P(WindowGameScript, TapsOfAScriptLandWhereTheyWouldHeadless) {
    options.scriptFile = dir.path() / "start.script";
    app::WindowGame& window = Open(GetParam().width, GetParam().height);
    ASSERT_EQ(window.platform().screenWidth(), GetParam().width);
    const auto script = app::ParseScript("wait 0.5\ntap 320 480\nwait 0.3\ntap 320 700\nwait 0.2\n",
                                         "start.script", [](const std::string&) { return true; });
    EXPECT_EQ(window.Play(script), app::ScriptRunner::End::Script);
    EXPECT_THAT(trace.str(), testing::HasSubstr(R"("kind":"jumpStart")"));
    EXPECT_EQ(window.platform().framesRun(), HeadlessPlatform::FramesFor(1.0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowGameScript,
                         testing::Values(SizeCase{"Small", 160, 240},
                                         SizeCase{"TallerThanTheUIRoot", 180, 390},
                                         SizeCase{"WiderThanTheUIRoot", 300, 300}),
                         ByName());

TEST_F(WindowGameFixture, ClosingTheWindowStopsTheScriptAndEndsAsQuit) {
    options.scriptFile = dir.path() / "long.script";
    app::WindowGame& window = Open();
    const auto script = app::ParseScript("wait 0.1\nwait 100\n", "long.script",
                                         [](const std::string&) { return true; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(window.Play(script), app::ScriptRunner::End::Cap);
    EXPECT_EQ(window.platform().framesRun(), 1);
    EXPECT_TRUE(window.Finish("script"));
    EXPECT_THAT(trace.str(), testing::HasSubstr(R"("reason":"quit")"));
}

// What a player sees and hears is the game's, not the backend's: the window and a headless run
// give the same trace for the same script, every watched object's sprites, animations, active
// flags and sounds included. The window is sounding here: its mixer plays on the dummy driver.
TEST_F(WindowGameFixture, TheWindowTracesWhatAHeadlessRunTracesForTheSameScript) {
    options.scriptFile = dir.path() / "start.script";
    options.watch = {"all"};
    options.mute = false;
    const auto script =
        app::ParseScript("wait 0.5\ntap 320 480\nwait 0.5\ntap 320 700\nwait 1.5\n"
                         "dump Hero/* UIRoot/boxMessage\ncall ShowGameWin\nwait 1\n",
                         "start.script", [](const std::string&) { return true; });
    app::WindowGame& window = Open(640, 960, false);
    EXPECT_EQ(window.Play(script), app::ScriptRunner::End::Script);
    window.Finish("script");
    // The hub is one per process: the window's goes before the headless run builds its own.
    game.reset();

    std::ostringstream headlessTrace;
    options.saveDir = dir.path() / "headless-save";
    app::HeadlessGame headless(options, content, &headlessTrace);
    EXPECT_EQ(headless.Play(script), app::ScriptRunner::End::Script);
    headless.Finish("script");

    for (const char* event : {R"("ev":"sprite")", R"("ev":"anim")", R"("ev":"sound")",
                              R"("ev":"active")", R"("objects":[{)", R"("kind":"jumpStart")"})
        EXPECT_THAT(trace.str(), testing::HasSubstr(event));
    EXPECT_EQ(trace.str(), headlessTrace.str());
}

// Where the window finds its art and sounds for a content folder.
class WindowAssetsFixture : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(WindowAssetsFixture, TheShippedOnesServeTheShippedContentAndPacksWithoutTheirOwn) {
    const app::WindowAssets shipped = app::WindowAssets::For({});
    EXPECT_EQ(shipped.artDir, app::ShippedAssetsDir() / "art");
    EXPECT_EQ(shipped.soundBank, app::ShippedAssetsDir() / "sounds.json");

    fs::create_directories(dir.path() / "pack" / "data");
    const app::WindowAssets bare = app::WindowAssets::For(dir.path() / "pack" / "data");
    EXPECT_EQ(bare.artDir, shipped.artDir);
    EXPECT_EQ(bare.soundBank, shipped.soundBank);
}

TEST_F(WindowAssetsFixture, APackWithItsOwnArtAndSoundsUsesThem) {
    const fs::path pack = dir.path() / "pack";
    fs::create_directories(pack / "data");
    fs::create_directories(pack / "art");
    dir.Write("pack/sounds.json", "{}");
    for (const fs::path& content : {pack / "data", pack / "data/", pack / "art/../data"}) {
        const app::WindowAssets assets = app::WindowAssets::For(content);
        EXPECT_EQ(assets.artDir, pack / "art") << content;
        EXPECT_EQ(assets.soundBank, pack / "sounds.json") << content;
    }
}

TEST_F(WindowAssetsFixture, AMissingSoundBankPlaysSilentAndSaysSo) {
    std::ostringstream err;
    const SoundBank bank = app::WindowGame::LoadSounds(dir.path() / "sounds.json", err);
    EXPECT_EQ(bank.size(), 0u);
    EXPECT_THAT(err.str(), testing::MatchesRegex("skyhop: no sound bank at .*sounds.json; the "
                                                 "clips play silent\n"));
}

TEST_F(WindowAssetsFixture, ABankThatCannotBeReadNamesTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"sfx_coin": {"notes": [{"wave": "saw", "note": "E6", "duration": 0.1}]}})",
         "sounds.json: /sfx_coin/notes/0/wave: "},
        {R"({"sfx_coin": )", "sounds.json: "},
        {R"({"a": {"notes": []}, "a": {"notes": []}})", "sounds.json: /a: "},
    };
    for (const Case& c : cases) {
        dir.Write("sounds.json", c.text);
        std::ostringstream err;
        try {
            app::WindowGame::LoadSounds(dir.path() / "sounds.json", err);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), testing::StartsWith(c.message)) << c.text;
        }
    }
    dir.Write("sounds.json", R"({"sfx_coin": {"notes": [{"note": "E6", "duration": 0.1}]}})");
    std::ostringstream err;
    EXPECT_EQ(app::WindowGame::LoadSounds(dir.path() / "sounds.json", err).size(), 1u);
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace engine::testing_sdl
