/*
 * Builds the shipped content into a scene and plays it on a headless platform, to check the wiring
 * of the hub, the templates, the levels, the boxes and the controls. The content is loaded once
 * and shared, while each ShippedScene has a scene, a platform and a saved progress of its own. A
 * test picks its level through the saved LevelNow and runs a frame before it looks at that level,
 * because the hub builds it in the first frame. Taps go in as pointer events through the platform,
 * and the operations they cause come back through the scene's events into ops.
 */
#include "ContentPack.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRoot.h"
#include "game/content/Content.h"
#include "game/content/SceneSetup.h"
#include "game/flow/GameManager.h"
#include "game/flow/HubFields.h"
#include "game/flow/MapManager.h"
#include "game/flow/PiecesManager.h"
#include "game/scoring/EffectUpScore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using game::testing::MemoryStore;
using game::testing::SavedValue;
using ::testing::AnyOf;
using ::testing::ElementsAre;

// Loaded on the first call and kept for the rest of the run, const because the scenes built from
// it share it. If loading throws, the static stays unset and the next call tries again.
const game::Content& Shipped() {
    static const game::Content content = game::LoadContent(game::testing::ShippedContent());
    return content;
}

// The shipped content built on the headless platform, on a saved progress of its own. No frame
// has run: the first one starts the hub, which builds the level.
class ShippedScene {
public:
    explicit ShippedScene(const std::vector<std::pair<std::string, SavedValue>>& saved = {})
        : platform(scene), ui(scene.System<engine::UIInput>()) {
        built = game::SetUpScene(scene, Shipped(), {3, MemoryStore(saved)});
        hub = built.hub;
        // Added after SetUpScene, so ops holds nothing from the build itself. The listener
        // captures this, so a ShippedScene has to stay where it was constructed.
        listener_ = scene.events.Listen([this](const std::string& name, const nlohmann::json& f) {
            if (name == "op")
                ops.push_back(f.value("name", ""));
        });
    }
    // ops is declared after scene and so destroyed before it; without this call an event raised
    // while the scene is torn down would reach a dead vector.
    ~ShippedScene() { scene.events.Unlisten(listener_); }

    engine::UIRoot& uiRoot() const { return *built.uiRoot->GetComponent<engine::UIRoot>(); }

    // A press and a release at the centre of the element, as the player's finger gives them.
    void Tap(const engine::SceneObject& element) {
        // The place is read once, before the press, so both events land on the same point even if
        // the element moves in between. Press and release get a frame each.
        const engine::Vec2 at = uiRoot().PlacementOf(element).center;
        platform.input().QueuePointerDown(at);
        platform.RunFrame();
        platform.input().QueuePointerUp(at);
        platform.RunFrame();
    }

    // The newest map is the last child of the container. The result is null while there is none,
    // as before the first frame.
    engine::SceneObject* CurrentMap() const {
        const int count = hub->containMap->childCount();
        return count ? &hub->containMap->GetChild(count - 1) : nullptr;
    }

    // Declared first because the platform and the UI input are made from it; members are built in
    // this order and destroyed in reverse.
    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::UIInput& ui;
    game::BuiltScene built;
    game::GameManager* hub = nullptr;
    std::vector<std::string> ops;

private:
    int listener_ = 0;
};

// Follows child indices down from object: {0, 1} is the second child of the first child. A null
// start or an index past the end gives null, so a changed layout can be reported as a failed test
// and not end in a crash.
engine::SceneObject* ChildAt(engine::SceneObject* object, std::initializer_list<int> path) {
    for (int index : path) {
        if (!object || index >= object->childCount())
            return nullptr;
        object = &object->GetChild(index);
    }
    return object;
}

// visit is passed down as an lvalue, so one callable serves the whole tree and the counts it
// captures add up.
template <class F> void VisitTree(engine::SceneObject& object, F&& visit) {
    visit(object);
    for (int i = 0; i < object.childCount(); ++i)
        VisitTree(object.GetChild(i), visit);
}

// --- The hub and what it reads ----------------------------------------------------------------

TEST(ShippedContent, WiresEveryReferenceOfTheHub) {
    ShippedScene s;
    for (const game::HubField& field : game::HubFields()) {
        // The fields are member pointers of several types held in a variant. The cast treats them
        // alike, so the type of a new field has to convert to bool.
        const bool set = std::visit([&](auto member) { return static_cast<bool>(s.hub->*member); },
                                    field.member);
        EXPECT_TRUE(set) << field.name;
    }
    std::vector<std::string> maps;
    for (const engine::SceneObject* map : s.hub->listMaps)
        maps.push_back(map->name());
    // One template a level from the tutorial to the last, which every later level plays again.
    ASSERT_EQ(maps.size(), 31u);
    // The index in listMaps is the level number: 0 is the tutorial, 1 the meadow and 30 the
    // stratosphere.
    EXPECT_EQ(maps.front(), "tutorial");
    EXPECT_EQ(maps[1], "meadow");
    EXPECT_EQ(maps.back(), "stratosphere");
    ASSERT_EQ(s.hub->listBGMusic.size(), 3u);
    EXPECT_EQ(s.hub->listBGMusic[0]->id, "music_day");
    EXPECT_FLOAT_EQ(s.hub->listBGMusic[0]->length, 96.0f);
    EXPECT_EQ(s.hub->audioFinishBuild->id, "sfx_finish_build");
    EXPECT_EQ(game::GameManager::instance, s.hub) << "the hub is awake once the scene is built";
}

TEST(ShippedContent, NamesEveryBoxAndPanelAsTheTraceReportsThem) {
    ShippedScene s;
    const game::GameManager& h = *s.hub;
    const std::pair<const engine::SceneObject*, const char*> named[] = {
        {h.panelScore, "panelScore"},
        {h.panelBonus, "panelBonus"},
        {h.panelCancel, "panelCancel"},
        {h.panelItem, "panelItem"},
        {h.boxLevelScore, "boxLevelScore"},
        {h.boxBonusScore, "boxBonusScore"},
        {h.boxGameWin, "boxGameWin"},
        {h.boxMessage, "boxMessage"},
        {h.boxSpecialSuit, "boxSpecialSuit"},
        {h.boxSaveMe, "boxSaveMe"},
        {h.scoreTab, "scoreTab"},
        {h.buildingTab, "buildingTab"},
    };
    for (const auto& [object, name] : named) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->name(), name);
        EXPECT_TRUE(object->traceActive) << name;
        // Live but switched off: unlike the templates, the boxes belong to the running scene and
        // just wait to be made active.
        EXPECT_TRUE(object->live()) << name;
        EXPECT_FALSE(object->IsActiveSelf()) << name << " starts hidden";
    }
}

TEST(ShippedContent, GivesTheHubTheChildStructuresItReads) {
    ShippedScene s;
    game::GameManager& h = *s.hub;
    struct Label {
        const char* what;
        engine::SceneObject* object;
        std::initializer_list<int> path;
    };
    // Each path leads down from its box by child position, so a sibling put in front of a label in
    // the content fails here.
    const Label labels[] = {
        {"score label", h.panelScore, {1}},         {"multiplier label", h.panelBonus, {2}},
        {"bonus marker label", h.effectBonus, {0}}, {"money label", h.boxLevelScore, {0, 1}},
        {"bonus label", h.boxBonusScore, {0, 1}},   {"win label", h.boxGameWin, {0, 0}},
        {"message label", h.boxMessage, {0, 0}},
    };
    for (const Label& label : labels) {
        const engine::SceneObject* at = ChildAt(label.object, label.path);
        ASSERT_NE(at, nullptr) << label.what;
        EXPECT_NE(at->GetComponent<engine::Text>(), nullptr) << label.what;
    }
    ASSERT_EQ(h.panelItem->childCount(), 3);
    EXPECT_EQ(h.panelItem->GetChild(0).name(), "Parachute");
    EXPECT_EQ(h.panelItem->GetChild(1).name(), "Magnet");
    EXPECT_EQ(h.panelItem->GetChild(2).name(), "Extinguisher");
    for (const engine::Text* money :
         {ChildAt(h.boxLevelScore, {0, 1})->GetComponent<engine::Text>(), h.textSlotScore}) {
        const auto* countUp = money->sceneObject().GetComponent<game::EffectUpScore>();
        ASSERT_NE(countUp, nullptr) << money->sceneObject().name() << " counts its money up";
        EXPECT_EQ(countUp->timeEffect, 50);
    }
    EXPECT_EQ(h.butKeySaveMe->operation(), "KeySaveMe");
    EXPECT_EQ(h.butKeySaveMe->target(), s.hub);
    EXPECT_TRUE(h.aniScoreBoard->HasState("NextLevel"));
    EXPECT_TRUE(h.boxLevelScore->GetComponent<engine::ClipPlayer>()->HasState("Up"));
}

// --- Templates --------------------------------------------------------------------------------

TEST(ShippedContent, TemplatesNeverRun) {
    ShippedScene s;
    std::vector<engine::SceneObject*> templates;
    for (const auto* list : {&s.built.pieces, &s.built.lines, &s.built.maps, &s.built.templates})
        for (const auto& [name, object] : *list)
            templates.push_back(object);
    ASSERT_EQ(s.built.pieces.size(), 70u);
    ASSERT_EQ(s.built.maps.size(), 31u);
    for (engine::SceneObject* t : templates) {
        EXPECT_EQ(s.scene.Find(t->name()), nullptr)
            << t->name() << " is not among the live objects";
        // The whole tree is checked, since looking at the root alone would miss a live child.
        VisitTree(*t, [&](engine::SceneObject& o) { EXPECT_FALSE(o.live()) << o.name(); });
    }

    // Level 1 is built from the meadow: its copy stacks pieces, the template itself none.
    ShippedScene level1({{"LevelNow", 1}});
    level1.platform.RunFor(0.5);
    engine::SceneObject* meadow = level1.built.maps.at("meadow");
    EXPECT_EQ(meadow->childCount(), 0) << "the template's MapManager never started";
    ASSERT_NE(level1.CurrentMap(), nullptr);
    EXPECT_TRUE(level1.CurrentMap()->live());
    // Three pieces and the finish line are the least that a built level holds.
    EXPECT_GE(level1.CurrentMap()->childCount(), 4);
    for (engine::SceneObject* piece : meadow->GetComponent<game::MapManager>()->listPieces)
        EXPECT_FALSE(piece->live());
    EXPECT_EQ(level1.built.pieces.at("coinColumn")->childCount(), 4) << "a template keeps its own";
}

// Every procedurally built level has 3 to 5 pieces, each with its height, and a finish line
// whose win contact sits above the last piece.
TEST(ShippedContent, ProceduralLevelsStackPiecesUnderAReachableFinishLine) {
    for (int level : {1, 2, 3, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ShippedScene s({{"LevelNow", level}});
        s.platform.RunFrame();
        engine::SceneObject* map = s.CurrentMap();
        ASSERT_NE(map, nullptr);
        int pieces = 0;
        // The height reached by the piece met last, not the greatest seen, so it counts on the
        // children being in stacking order. A last piece at 20 with a lenghPieces of 10 gives 30,
        // and the win contact must be higher.
        float top = 0;
        engine::SceneObject* win = nullptr;
        for (int i = 0; i < map->childCount(); ++i) {
            engine::SceneObject& child = map->GetChild(i);
            if (const auto* p = child.GetComponent<game::PiecesManager>()) {
                ++pieces;
                top = child.transform().position().y + p->lenghPieces;
            }
            // Found by the child's name; the tag, by which the hero's CheckItems knows what it
            // touched, is checked apart below.
            if (engine::SceneObject* w = child.FindChild("LineWin"))
                win = w;
        }
        EXPECT_THAT(pieces, AnyOf(3, 4, 5));
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->tag(), "LineWin");
        EXPECT_NE(win->GetComponent<engine::Collider>(), nullptr);
        EXPECT_GT(win->transform().position().y, top);
    }
}

// --- The first level, its message and its box animations through real frames ------------------

TEST(ShippedContent, FirstLevelIsTheTutorialWhoseMessageATapCloses) {
    ShippedScene s;
    s.platform.RunFrame();
    ASSERT_NE(s.CurrentMap(), nullptr);
    EXPECT_EQ(s.CurrentMap()->name(), "tutorial");
    EXPECT_TRUE(s.hub->audioMusic->isPlaying());

    engine::SceneObject& box = *s.hub->boxMessage;
    ASSERT_TRUE(box.IsActiveSelf());
    EXPECT_EQ(box.GetChild(0).GetChild(0).GetComponent<engine::Text>()->text,
              "Tap to jump, drag to steer!");
    s.platform.RunFor(0.5); // "Show" is over

    s.Tap(box);
    EXPECT_THAT(s.ops, ::testing::Contains("TapCloseMessage"));
    auto* clipPlayer = box.GetComponent<engine::ClipPlayer>();
    EXPECT_EQ(clipPlayer->currentState(), "Hide");
    EXPECT_TRUE(box.IsActiveSelf()) << "the box stays up while it closes";
    // Hide starts with the tap and outlasts the tap's frames, so the box is still up above and
    // needs this further time to go.
    s.platform.RunFor(0.25);
    EXPECT_FALSE(box.IsActiveSelf()) << "\"Hide\" switched the box off at its end";
}

TEST(ShippedContent, EveryBoxHideSwitchesItsBoxOffThroughRealFrames) {
    ShippedScene s;
    s.platform.RunFrame();
    game::GameManager& h = *s.hub;
    for (engine::SceneObject* box : {h.boxLevelScore, h.boxBonusScore, h.boxGameWin, h.boxMessage,
                                     h.boxSpecialSuit, h.boxSaveMe}) {
        SCOPED_TRACE(box->name());
        auto* clipPlayer = box->GetComponent<engine::ClipPlayer>();
        // The boxes are switched on and played directly, without the hub, so that all six go
        // through the same steps.
        box->SetActive(true);
        ASSERT_TRUE(clipPlayer->Play("Show"));
        s.platform.RunFor(0.5);
        EXPECT_TRUE(box->IsActiveSelf()) << "\"Show\" leaves the box up";
        ASSERT_TRUE(clipPlayer->Play("Hide"));
        // The two runs bracket the end of Hide: the box must be up at 0.2 seconds and gone by 0.3,
        // so a clip of a length outside that range fails here.
        s.platform.RunFor(0.2);
        EXPECT_TRUE(box->IsActiveSelf());
        s.platform.RunFor(0.1);
        EXPECT_FALSE(box->IsActiveSelf());
    }
}

// --- Controls ---------------------------------------------------------------------------------

// A screen of the game and the controls it offers. Each must be the topmost control where it
// is drawn, so a finger on it reaches it and not a box behind or in front.
struct Screen {
    const char* name;
    std::vector<std::pair<std::string, SavedValue>> saved;
    // Gets a scene that has run no frame, so it has to run the first one itself before it calls on
    // the hub, and then run on until the controls are in place.
    std::function<void(ShippedScene&)> open;
    // Operation names, as FindButton looks them up and ops records them.
    std::vector<std::string> controls;
};

void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

// Needs a frame run beforehand, so that there is a level to win. The 2.6 seconds take the hub from
// the win to the score screen that follows it.
void Win(ShippedScene& s) {
    s.hub->ShowGameWin();
    s.platform.RunFor(2.6);
}

const Screen kScreens[] = {
    {"IntroMessage", {}, [](ShippedScene& s) { s.platform.RunFor(0.5); }, {"TapCloseMessage"}},
    {"ContinueBox",
     {{"LevelNow", 1}},
     [](ShippedScene& s) {
         s.platform.RunFrame();
         s.hub->ShowGameLose();
         s.platform.RunFor(0.5);
     },
     {"SetSaveMe", "KeySaveMe", "CloseSaveMe"}},
    {"ScoreBoard",
     {{"LevelNow", 2}}, // the next map, the storm, shows the score board
     [](ShippedScene& s) {
         s.platform.RunFrame();
         Win(s);
     },
     {"ButtonPlay", "ButBuildTab"}},
    {"BuildingTab",
     {{"LevelNow", 2}},
     [](ShippedScene& s) {
         s.platform.RunFrame();
         Win(s);
         ASSERT_TRUE(s.ui.Click("ButBuildTab"));
         s.platform.RunFor(0.5);
     },
     {"ButtonPlay", "ButScoreTab"}},
    {"ShortLevelScore",
     {{"LevelNow", 1}}, // the next map, the breeze, has the short level score box
     [](ShippedScene& s) {
         s.platform.RunFrame();
         Win(s);
     },
     {"TapNextLevel"}},
    {"SpecialSuit",
     {{"LevelNow", 1}},
     [](ShippedScene& s) {
         s.platform.RunFrame();
         s.hub->boxSpecialSuit->SetActive(true);
         s.hub->boxSpecialSuit->GetComponent<engine::ClipPlayer>()->Play("Show");
         s.platform.RunFor(0.5);
     },
     {"UpdateSpecialClothes", "CloseSpecialClothes"}},
};

class ShippedScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(ShippedScreen, EachControlIsTappableWhereItIsDrawn) {
    const Screen& screen = GetParam();
    for (const std::string& op : screen.controls) {
        SCOPED_TRACE(op);
        // A new scene for each control, since a tap can close the box or change the level and so
        // take the other controls away.
        ShippedScene s(screen.saved);
        screen.open(s);
        engine::Button* button = s.ui.FindButton(op);
        ASSERT_NE(button, nullptr) << "no control for " << op << " is shown";
        EXPECT_TRUE(button->interactable());
        const engine::Vec2 centre = s.uiRoot().PlacementOf(button->sceneObject()).center;
        // FindButton goes by operation and ButtonAt by place, so equality shows that no other
        // control lies over the centre.
        EXPECT_EQ(s.ui.ButtonAt(centre), button) << "another control takes the finger";
        // Opening the screen may have recorded operations of its own, so the list is emptied and
        // what the next check finds comes from the tap.
        s.ops.clear();
        s.Tap(button->sceneObject());
        EXPECT_THAT(s.ops, ::testing::Contains(op));
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             // The name of a row becomes the name of its test, so it must be
                             // unique and made of letters and digits.
                             return std::string(param.param.name);
                         });

TEST(ShippedContent, ThePlayControlOfTheScoreBoardStartsTheNextLevel) {
    ShippedScene s({{"LevelNow", 2}});
    s.platform.RunFrame();
    Win(s);
    ASSERT_TRUE(s.hub->scoreTab->IsActiveSelf());
    s.Tap(s.ui.FindButton("ButtonPlay")->sceneObject());
    // The level number has to move on within the two frames of the tap, while the boxes get half a
    // second more to close.
    EXPECT_EQ(s.hub->levelNow, 3);
    s.platform.RunFor(0.5);
    EXPECT_FALSE(s.hub->boxLevelScore->IsActiveSelf());
    EXPECT_FALSE(s.hub->scoreTab->IsActiveSelf());
    EXPECT_EQ(s.CurrentMap()->name(), "springs");
}

// --- World ------------------------------------------------------------------------------------

TEST(ShippedContent, ThePortraitCameraSeesAFloorAsWideAsItsView) {
    ShippedScene s;
    const engine::Camera* camera = engine::Camera::Main(s.scene);
    ASSERT_NE(camera, nullptr);
    const engine::Bounds view = camera->viewBounds();
    EXPECT_GT(view.size().y, view.size().x) << "portrait";

    engine::SceneObject* ground = s.scene.Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag(), "Floor");
    const auto* floor = ground->GetComponent<engine::BoxCollider>();
    ASSERT_NE(floor, nullptr);
    const engine::Bounds2D b = floor->bounds();
    // Extents are half sizes, so the width is twice the extent: an extent of 3 means a floor 6
    // wide.
    EXPECT_GE(2 * b.extents.x, view.size().x) << "the hero cannot fall beside the floor";
    EXPECT_FLOAT_EQ(b.max().y, 0) << "the floor's top is the ground of every level";
}

TEST(ShippedContent, DefinesEverySpriteItDraws) {
    ShippedScene s;
    s.platform.RunFrame();
    // Live roots and templates are gathered together, since the pieces and maps that this one
    // level does not use are found in the templates alone.
    std::vector<engine::SceneObject*> trees;
    for (const auto& root : s.scene.roots())
        trees.push_back(root.get());
    for (const auto* list : {&s.built.pieces, &s.built.lines, &s.built.maps, &s.built.templates})
        for (const auto& [name, object] : *list)
            trees.push_back(object);
    // Counts draws, not distinct sprites. The minimum at the end keeps the test from passing on
    // trees that draw nothing.
    int drawn = 0;
    for (engine::SceneObject* tree : trees)
        VisitTree(*tree, [&](engine::SceneObject& o) {
            for (const auto* r : o.GetComponents<engine::SpriteRenderer>()) {
                ++drawn;
                EXPECT_NE(r->FindSprite(), nullptr) << o.name() << " draws " << r->sprite;
            }
            for (const auto* image : o.GetComponents<engine::Image>()) {
                ++drawn;
                EXPECT_NE(engine::SpriteCatalog::Find(s.scene, image->sprite), nullptr)
                    << o.name() << " shows " << image->sprite;
            }
        });
    EXPECT_GT(drawn, 50);
}

} // namespace
