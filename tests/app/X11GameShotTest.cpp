#include "../engine/platform/sdl/SdlTestSupport.h"

#include "app/HeadlessGame.h"
#include "app/WindowGame.h"

#include "engine/platform/sdl/PngFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRoot.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine::testing_sdl {
namespace {

// The shipped game in a real X window (CTest runs these under xvfb-run), shot as `skyhop
// --screenshot` shoots it: exact 1/60 s frames, back to back, on a fixed seed and a fresh save.
// Whether an object is drawn where the scene puts it is told apart from whatever art stands for
// it (a placeholder while it is being drawn): its pixels change when its renderers are switched
// off, and nothing else on screen does.
constexpr std::uint64_t kSeed = 3;

// The tutorial's message closes with the first tap; the second starts the run.
constexpr const char* kStartRun = "wait 0.5\n"
                                  "tap 320 480\n"
                                  "wait 0.3\n"
                                  "tap 320 700\n";

struct Shot {
    const char* name;
    const char* script;
    double seconds;
};

void PrintTo(const Shot& shot, std::ostream* os) {
    *os << shot.name;
}

const Shot kShots[] = {
    {"StartOfLevelZero", "", 0.5},
    {"MidRun", kStartRun, 2.3},
};

// An object's renderers and the screen box they cover.
struct Drawn {
    std::vector<SpriteRenderer*> renderers;
    int left = 0, top = 0, right = 0, bottom = 0; // pixels, inclusive
};

void CollectRenderers(SceneObject& object, std::vector<SpriteRenderer*>& out) {
    if (!object.IsActive())
        return;
    for (SpriteRenderer* r : object.GetComponents<SpriteRenderer>())
        if (r->enabled() && r->FindSprite())
            out.push_back(r);
    for (int i = 0; i < object.childCount(); ++i)
        CollectRenderers(object.GetChild(i), out);
}

// The object's drawn box on screen, or nothing when it draws nothing or not wholly on screen.
std::optional<Drawn> DrawnBox(SceneObject& object, const Camera& camera, int width, int height) {
    Drawn drawn;
    CollectRenderers(object, drawn.renderers);
    if (drawn.renderers.empty())
        return std::nullopt;
    Bounds box = drawn.renderers.front()->bounds();
    for (const SpriteRenderer* r : drawn.renderers) {
        const Bounds b = r->bounds();
        box = {{std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)},
               {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)}};
    }
    // Screen y runs down: the box's top is its world maximum.
    const Vec2 topLeft = camera.WorldToScreenPoint({box.min.x, box.max.y, 0});
    const Vec2 bottomRight = camera.WorldToScreenPoint({box.max.x, box.min.y, 0});
    drawn.left = static_cast<int>(topLeft.x);
    drawn.top = static_cast<int>(topLeft.y);
    drawn.right = static_cast<int>(bottomRight.x);
    drawn.bottom = static_cast<int>(bottomRight.y);
    if (drawn.left < 0 || drawn.top < 0 || drawn.right >= width || drawn.bottom >= height ||
        drawn.right - drawn.left < 4 || drawn.bottom - drawn.top < 4)
        return std::nullopt;
    return drawn;
}

bool Differs(PixelImage::Rgba a, PixelImage::Rgba b) {
    return !Near(a, b, 48);
}

// How the frame changes when the object is not drawn: the share of its box that changes, and
// how many pixels change outside it (a margin left for the edges' filtering).
struct Change {
    double insideShare = 0;
    int outside = 0;
};

Change ChangeWithout(app::WindowGame& game, const PixelImage& frame, const Drawn& drawn) {
    for (SpriteRenderer* r : drawn.renderers)
        r->SetEnabled(false);
    const PixelImage without = game.platform().ReadPixels();
    for (SpriteRenderer* r : drawn.renderers)
        r->SetEnabled(true);
    constexpr int kMargin = 3;
    Change change;
    int inside = 0, changedInside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool changed = Differs(frame.Get(x, y), without.Get(x, y));
            const bool in =
                x >= drawn.left && x <= drawn.right && y >= drawn.top && y <= drawn.bottom;
            const bool near = x >= drawn.left - kMargin && x <= drawn.right + kMargin &&
                              y >= drawn.top - kMargin && y <= drawn.bottom + kMargin;
            inside += in;
            changedInside += in && changed;
            change.outside += !near && changed;
        }
    change.insideShare = static_cast<double>(changedInside) / inside;
    return change;
}

void CollectTagged(SceneObject& object, const std::string& tag, std::vector<SceneObject*>& out) {
    if (!object.IsActive())
        return;
    if (object.tag() == tag)
        out.push_back(&object);
    for (int i = 0; i < object.childCount(); ++i)
        CollectTagged(object.GetChild(i), tag, out);
}

// Each game plays on a fresh save folder of its own.
class X11Game : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (CTest runs this under xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        options.seed = kSeed;
        options.mute = true;
        options.screenshotFile = save.path() / "shot.png";
        content = app::HeadlessGame::LoadContent(options);
    }

    std::filesystem::path FreshSave() { return save.path() / ("save" + std::to_string(++saves)); }

    static std::vector<app::ScriptCommand> Script(const Shot& shot) {
        return app::ParseScript(shot.script, "shot.script",
                                [](const std::string&) { return true; });
    }

    std::unique_ptr<app::WindowGame> Play(const Shot& shot) {
        options.seconds = shot.seconds;
        options.saveDir = FreshSave();
        auto game = std::make_unique<app::WindowGame>(
            options, content,
            app::WindowGame::PlatformOptions(options, app::WindowAssets::For({}), {}), &trace);
        game->Play(Script(shot), HeadlessPlatform::FramesFor(shot.seconds));
        game->PlayFor(shot.seconds);
        return game;
    }

    TempDir save;
    app::AppOptions options;
    game::Content content;
    std::ostringstream trace;
    int saves = 0;
};

class X11GameShot : public X11Game, public testing::WithParamInterface<Shot> {};

TEST_P(X11GameShot, DrawsTheHeroAndACoinWhereTheSceneHasThem) {
    const std::unique_ptr<app::WindowGame> game = Play(GetParam());
    ASSERT_EQ(game->platform().framesRun(), HeadlessPlatform::FramesFor(GetParam().seconds));
    std::string error;
    ASSERT_TRUE(game->platform().SaveScreenshot(options.screenshotFile, error)) << error;
    const auto png = PngFile::Read(options.screenshotFile, error);
    ASSERT_TRUE(png) << error;
    const Screen& screen = game->scene().System<Screen>();
    ASSERT_EQ(png->width, screen.width());
    ASSERT_EQ(png->height, screen.height());

    std::set<std::uint32_t> colours(png->pixels.begin(), png->pixels.end());
    EXPECT_GE(colours.size(), 64u) << "a blank or nearly blank frame";

    const Camera* camera = Camera::Main(game->scene());
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(game::GameManager::instance, nullptr);
    ASSERT_NE(game::GameManager::instance->myPlayer, nullptr);
    SceneObject& hero = game::GameManager::instance->myPlayer->sceneObject();
    const auto heroBox = DrawnBox(hero, *camera, png->width, png->height);
    ASSERT_TRUE(heroBox) << "the hero is not wholly on screen";
    const Change heroChange = ChangeWithout(*game, *png, *heroBox);
    EXPECT_GE(heroChange.insideShare, 0.2) << "the hero's box barely shows it";
    EXPECT_EQ(heroChange.outside, 0) << "the hero draws away from where the scene has it";

    std::vector<SceneObject*> coins;
    for (const auto& root : game->scene().roots())
        CollectTagged(*root, "Coin", coins);
    const bool coinDrawn = std::any_of(coins.begin(), coins.end(), [&](SceneObject* coin) {
        const auto box = DrawnBox(*coin, *camera, png->width, png->height);
        if (!box)
            return false;
        const Change change = ChangeWithout(*game, *png, *box);
        return change.insideShare >= 0.2 && change.outside == 0;
    });
    EXPECT_TRUE(coinDrawn) << coins.size() << " coins in the level, none drawn on screen";
}

INSTANTIATE_TEST_SUITE_P(X11, X11GameShot, testing::ValuesIn(kShots), ByName());

// The advert's overlay, in a wide window: its shade reaches every corner, whatever the shape,
// and its close control is drawn where the UI places it.
TEST_F(X11Game, TheAdvertCoversTheWholeWindowWithItsCloseControlOnTop) {
    options.windowWidth = 1200;
    options.windowHeight = 700;
    const Shot shot{"Advert", "wait 0.2\ncall ShowGameLose\nwait 0.6\nclick SetSaveMe\n", 1.5};
    const std::unique_ptr<app::WindowGame> game = Play(shot);
    std::string error;
    ASSERT_TRUE(game->platform().SaveScreenshot(options.screenshotFile, error)) << error;
    const auto png = PngFile::Read(options.screenshotFile, error);
    ASSERT_TRUE(png) << error;
    ASSERT_EQ(png->width, 1200);

    auto dark = [](PixelImage::Rgba c) { return c.r < 70 && c.g < 70 && c.b < 80; };
    for (const auto& [x, y] : {std::pair{1, 1},
                               {png->width - 2, 1},
                               {1, png->height - 2},
                               {png->width - 2, png->height - 2},
                               {png->width / 2, 2}})
        EXPECT_TRUE(dark(png->Get(x, y))) << "not shaded at " << x << ", " << y;

    SceneObject* overlay = game->scene().Find("AdvertOverlay");
    ASSERT_NE(overlay, nullptr);
    const auto* root = overlay->GetComponent<UIRoot>();
    const UIRoot::Placement close = root->PlacementOf(*overlay->FindPath("Close"));
    // Beside the label, inside the control.
    const PixelImage::Rgba c = png->Get(static_cast<int>(close.center.x - close.size.x * 0.4f),
                                        static_cast<int>(close.center.y));
    EXPECT_GT(c.r, 180);
    EXPECT_LT(c.g, 100);
}

// The continue box on the screens of phones and desktops: its shade reaches every corner of the
// window, and the HUD's buttons are drawn at the window's top right, as far from its edges as
// the layout has them from the 640 x 960 area's (and below a tall phone's safe margin).
struct WindowShape {
    const char* name;
    int width, height;
};

void PrintTo(const WindowShape& shape, std::ostream* os) {
    *os << shape.name;
}

class X11GameShape : public X11Game, public testing::WithParamInterface<WindowShape> {};

// How far the element's drawn box stands from the window's right and top edges, in reference
// pixels, checked against its pixels: they change inside its box when its image is switched
// off, and nowhere else.
struct EdgeGap {
    float right = 0, top = 0;
};

EdgeGap DrawnGapToTopRight(app::WindowGame& game, const PixelImage& frame, SceneObject& element) {
    const SceneObject* rootObject = &element;
    while (rootObject->parent())
        rootObject = rootObject->parent();
    const auto* root = rootObject->GetComponent<UIRoot>();
    const UIRoot::Placement at = root->PlacementOf(element);
    const int left = static_cast<int>(at.center.x - 0.5f * at.size.x);
    const int right = static_cast<int>(at.center.x + 0.5f * at.size.x);
    const int top = static_cast<int>(at.center.y - 0.5f * at.size.y);
    const int bottom = static_cast<int>(at.center.y + 0.5f * at.size.y);
    auto* image = element.GetComponent<Image>();
    image->SetEnabled(false);
    const PixelImage without = game.platform().ReadPixels();
    image->SetEnabled(true);
    constexpr int kMargin = 3;
    int inside = 0, changedInside = 0, changedOutside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool changed = Differs(frame.Get(x, y), without.Get(x, y));
            const bool in = x >= left && x <= right && y >= top && y <= bottom;
            const bool near = x >= left - kMargin && x <= right + kMargin && y >= top - kMargin &&
                              y <= bottom + kMargin;
            inside += in;
            changedInside += in && changed;
            changedOutside += !near && changed;
        }
    EXPECT_GE(static_cast<double>(changedInside) / std::max(1, inside), 0.3)
        << element.name() << " barely shows in its box";
    EXPECT_EQ(changedOutside, 0) << element.name() << " draws away from its placement";
    const float k = root->scaleFactor();
    return {(static_cast<float>(frame.width) - at.center.x - 0.5f * at.size.x) / k,
            (at.center.y - 0.5f * at.size.y) / k};
}

// Shaded sky is darker than the darkest unshaded sky colour: at the corners and the middles of
// the edges.
void ExpectShadedToEveryEdge(const PixelImage& frame) {
    auto shaded = [](PixelImage::Rgba c) { return c.r < 110 && c.g < 130 && c.b < 150; };
    const int w = frame.width, h = frame.height;
    for (const auto& [x, y] : {std::pair{1, 1},
                               {w - 2, 1},
                               {1, h - 2},
                               {w - 2, h - 2},
                               {w / 2, 2},
                               {w / 2, h - 2},
                               {2, h / 2},
                               {w - 2, h / 2}})
        EXPECT_TRUE(shaded(frame.Get(x, y))) << "not shaded at " << x << ", " << y;
}

TEST_P(X11GameShape, TheShadeFillsTheWindowAndTheButtonsKeepToItsEdges) {
    const WindowShape shape = GetParam();
    options.windowWidth = shape.width;
    options.windowHeight = shape.height;
    const Shot shot{shape.name, "wait 0.2\ncall ShowGameLose\nwait 0.8\n", 1.0};
    const std::unique_ptr<app::WindowGame> game = Play(shot);
    SceneObject* ui = game->scene().Find("UIRoot");
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->FindPath("boxSaveMe")->IsActive());
    const PixelImage frame = game->platform().ReadPixels();
    ASSERT_EQ(frame.width, shape.width);
    ASSERT_EQ(frame.height, shape.height);

    ExpectShadedToEveryEdge(frame);
    const int w = frame.width, h = frame.height;

    const UIRoot::SafeArea safe = ui->GetComponent<UIRoot>()->safeArea;
    const bool tall = h >= safe.fromAspect * w;
    // The pause button stands 14 reference pixels from the area's right edge and 24 from its top.
    constexpr float kRightGap = 14, kTopGap = 24, kSlack = 3;
    const EdgeGap pause = DrawnGapToTopRight(*game, frame, *ui->FindPath("pauseMenu/PauseButton"));
    EXPECT_NEAR(pause.right, kRightGap, kSlack);
    EXPECT_NEAR(pause.top, kTopGap + (tall ? safe.top : 0), kSlack);
    const EdgeGap sound = DrawnGapToTopRight(*game, frame, *ui->FindPath("SoundButton"));
    EXPECT_NEAR(sound.right, kRightGap + 80, kSlack);
    EXPECT_NEAR(sound.top, pause.top, kSlack);
}

// The win and the level score screens lie on a shade of their own: it covers the window while
// the "Woow!" box pops and while the score box slides up with its "Up" clip.
TEST_P(X11GameShape, TheWinAndScoreScreensAreShadedToEveryEdge) {
    const WindowShape shape = GetParam();
    options.windowWidth = shape.width;
    options.windowHeight = shape.height;
    struct Screen {
        const char* name;
        const char* script;
        double seconds;
        const char* box;
    };
    for (const Screen& screen :
         {Screen{"Win", "wait 0.2\ncall ShowGameWin\n", 0.8, "boxGameWin"},
          Screen{"Score", "wait 0.2\ncall ShowGameWin\n", 3.0, "boxLevelScore"}}) {
        SCOPED_TRACE(screen.name);
        const char* box = screen.box;
        const Shot shot{shape.name, screen.script, screen.seconds};
        const std::unique_ptr<app::WindowGame> game = Play(shot);
        SceneObject* ui = game->scene().Find("UIRoot");
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->FindPath(box)->IsActive());
        ASSERT_TRUE(ui->FindPath("winShade/Shade")->IsActive());
        ExpectShadedToEveryEdge(game->platform().ReadPixels());
    }
}

const WindowShape kShapes[] = {
    {"TallPhone", 450, 975}, // 9:19.5, within the virtual screen
    {"WideDesktop", 1280, 720},
};

INSTANTIATE_TEST_SUITE_P(X11, X11GameShape, testing::ValuesIn(kShapes), ByName());

// The score board halfway up its climb, on a tall phone: the hero figure is drawn where the UI
// places it, above the ladder's foot, and coins of the shower are falling over the board.
TEST_F(X11Game, TheScoreBoardDrawsTheFigureClimbingAndTheCoinsFalling) {
    options.windowWidth = 450;
    options.windowHeight = 975;
    const Shot shot{"ScoreBoard",
                    "wait 0.5\ntap 320 480\nwait 0.5\ncall ShowGameWin\n"
                    "until op=ShowLevelScore 3\nwait 1.2\n",
                    4.2};
    const std::unique_ptr<app::WindowGame> game = Play(shot);
    SceneObject* ui = game->scene().Find("UIRoot");
    ASSERT_NE(ui, nullptr);
    SceneObject* board = ui->FindPath("scoreTab/ScoreBoard");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->IsActive());
    SceneObject& coins = *board->FindPath("Coins");
    int falling = 0;
    for (int i = 0; i < coins.childCount(); ++i)
        falling += coins.GetChild(i).IsActive() ? 1 : 0;
    // The figure is looked at alone: the coins spin over it.
    coins.SetActive(false);
    const PixelImage frame = game->platform().ReadPixels();
    SceneObject& head = *board->FindPath("Ladder/Hero/Pose/Head");
    DrawnGapToTopRight(*game, frame, head);

    const auto* root = ui->GetComponent<UIRoot>();
    const float footY = root->PlacementOf(*board->FindPath("Ladder/Point0")).center.y;
    const float heroY = root->PlacementOf(*board->FindPath("Ladder/Hero")).center.y;
    EXPECT_LT(heroY, footY - 40) << "the figure has not climbed (screen y runs down)";
    EXPECT_GE(falling, 3) << "the shower drops a coin every 0.05 s";
}

// The building screen, reached through the level score screen's Build tab: the site of the
// location shown and the paging controls are drawn where the UI places them, on a phone's
// shape, and the next control pages to the next site, locked until the first is built.
TEST_F(X11Game, TheBuildingScreenDrawsItsSiteAndPagingControlsInPlace) {
    options.windowWidth = 450;
    options.windowHeight = 975;
    const Shot shot{"Building",
                    "wait 0.5\ntap 320 480\nwait 0.3\ncall ShowGameWin\n"
                    "until op=ShowLevelScore 3\nwait 1\nclick ButBuildTab\nwait 0.5\n"
                    "click ButtonNext\nwait 0.5\n",
                    6};
    const std::unique_ptr<app::WindowGame> game = Play(shot);
    SceneObject* ui = game->scene().Find("UIRoot");
    ASSERT_NE(ui, nullptr);
    SceneObject* tab = ui->FindPath("buildingTab");
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->IsActive());
    SceneObject* shown = nullptr;
    SceneObject* locations = tab->FindPath("Locations");
    for (int i = 0; i < locations->childCount(); ++i)
        if (locations->GetChild(i).IsActiveSelf())
            shown = &locations->GetChild(i);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, &locations->GetChild(1)) << "the next control did not page";

    const PixelImage frame = game->platform().ReadPixels();
    // The second location is locked on a fresh save: its lock covers the build control.
    ASSERT_TRUE(tab->FindPath("Lock")->IsActive());
    for (const char* path : {"Site", "/Next", "/Back", "/Lock/Plate"}) {
        SCOPED_TRACE(path);
        SceneObject* element = path[0] == '/' ? tab->FindPath(path + 1) : shown->FindPath(path);
        ASSERT_NE(element, nullptr);
        DrawnGapToTopRight(*game, frame, *element);
    }
}

// How an element's image shows in a frame: the share of its placed box whose pixels change
// when the image is switched off, and how many change away from the box.
Change ImageChange(app::WindowGame& game, const PixelImage& frame, SceneObject& element) {
    const SceneObject* rootObject = &element;
    while (rootObject->parent())
        rootObject = rootObject->parent();
    const UIRoot::Placement at = rootObject->GetComponent<UIRoot>()->PlacementOf(element);
    const Drawn box{{},
                    static_cast<int>(at.center.x - 0.5f * at.size.x),
                    static_cast<int>(at.center.y - 0.5f * at.size.y),
                    static_cast<int>(at.center.x + 0.5f * at.size.x),
                    static_cast<int>(at.center.y + 0.5f * at.size.y)};
    auto* image = element.GetComponent<Image>();
    image->SetEnabled(false);
    const PixelImage without = game.platform().ReadPixels();
    image->SetEnabled(true);
    constexpr int kMargin = 3;
    Change change;
    int inside = 0, changedInside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool changed = Differs(frame.Get(x, y), without.Get(x, y));
            const bool in = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
            const bool near = x >= box.left - kMargin && x <= box.right + kMargin &&
                              y >= box.top - kMargin && y <= box.bottom + kMargin;
            inside += in;
            changedInside += in && changed;
            change.outside += !near && changed;
        }
    change.insideShare = static_cast<double>(changedInside) / std::max(1, inside);
    return change;
}

// The slot machine as the score board's gift opens it, on a phone's screen: the cabinet is
// drawn where the UI places it, and while the reels turn the symbol on the pay line is
// blurred by its motion streaks, which are gone once the reel has stopped.
TEST_F(X11Game, TheSlotMachineBlursItsReelsWhileTheyTurn) {
    options.windowWidth = 450; // 9:19.5, within the virtual screen
    options.windowHeight = 975;
    const Shot shot{"SlotMachine",
                    "wait 0.5\ntap 320 480\nwait 0.3\ncall ShowGameWin\n"
                    "until op=ShowLevelScore 3\ncall ShowSlotMachine\nwait 0.5\n"
                    "click ClickSpinNormal\nwait 0.4\n",
                    4.2};
    const std::unique_ptr<app::WindowGame> game = Play(shot);
    SceneObject* machine = game->scene().Find("UIRoot")->FindPath("slotMachine");
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->IsActive());
    SceneObject* streak = machine->FindPath("Normal/Normal2/Item0/Streak");
    ASSERT_NE(streak, nullptr);
    ASSERT_TRUE(streak->IsActive()) << "the last reel is still turning";

    const PixelImage turning = game->platform().ReadPixels();
    const Change cabinet = ImageChange(*game, turning, *machine->FindPath("Cabinet"));
    // The reels, the glass and the vault cover most of it.
    EXPECT_GE(cabinet.insideShare, 0.15) << "the cabinet barely shows";
    EXPECT_EQ(cabinet.outside, 0) << "the cabinet draws away from its placement";
    const Change blur = ImageChange(*game, turning, *streak);
    // Translucent streaks over a pale strip: only their lines change the picture much.
    EXPECT_GE(blur.insideShare, 0.05) << "the turning symbol is not blurred";
    EXPECT_EQ(blur.outside, 0);

    game->PlayFor(shot.seconds + 1.5); // up to that moment of the game
    EXPECT_FALSE(streak->IsActive()) << "a stopped reel shows its symbol sharp";
    EXPECT_TRUE(machine->FindPath("Normal/Normal2/Item0")->IsActive());
}

// A shot's frames are the headless runner's: the same seed and script play the same game.
TEST_F(X11Game, AShotPlaysTheSameGameAsAHeadlessRun) {
    const Shot shot = kShots[1];
    Play(shot);
    const std::string windowTrace = trace.str();

    std::ostringstream headlessTrace;
    app::AppOptions headless = options;
    headless.saveDir = FreshSave();
    app::HeadlessGame game(headless, content, &headlessTrace);
    const long long frames = HeadlessPlatform::FramesFor(shot.seconds);
    game.Play(Script(shot), frames);
    game.platform().RunFrames(frames - game.platform().framesRun());
    EXPECT_EQ(headlessTrace.str(), windowTrace);
}

} // namespace
} // namespace engine::testing_sdl
