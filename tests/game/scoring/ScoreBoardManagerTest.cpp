/*
 * These tests drive the score board's climb, gift reveal and guide on the whole shipped scene, the
 * coin shower and the following figure on small hand-built scenes, and content loading on patched
 * packs. Board builds the scene from a saved progress and records the "gift", "climb" and "op"
 * events it sends; a test then acts through the board or the hub and reads back the prefs, the
 * widgets and those records. A test that needs a certain gift calls NextMap before Reveal, because
 * the reveal takes the gift from the next map's template. The loading tests break one entry of a
 * pack and expect a ContentError whose text names the broken part.
 */
#include "../content/ContentPack.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/SceneSetup.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapManager.h"
#include "game/flow/SaveKeys.h"
#include "game/hero/ClotheManager.h"
#include "game/scoring/CoinDrop.h"
#include "game/scoring/FollowStack.h"
#include "game/scoring/ScoreBoardManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace keys = game::SaveKeys;
using game::ScoreBoardManager;
using game::TypeGift;
using game::testing::MemoryStore;
using game::testing::SavedValue;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The content is loaded at the first call and then shared by all Boards, so a test may change its
// own scene's objects but not this.
const game::Content& Shipped() {
    static const game::Content content = game::LoadContent(game::testing::ShippedContent());
    return content;
}

// The shipped scene on a saved progress of its own, past its first frame: the hub has built
// level 0, whose next template (listMaps[1]) the tests give the gift they need.
class Board {
public:
    // The listener is added after SetUpScene and before the first frame, so the records hold what
    // that frame sends but nothing sent during the set-up.
    explicit Board(const std::vector<std::pair<std::string, SavedValue>>& saved = {})
        : platform(scene) {
        built = game::SetUpScene(scene, Shipped(), {5, MemoryStore(saved)});
        hub = built.hub;
        board = hub->aniScoreBoard->sceneObject().GetComponent<ScoreBoardManager>();
        listener_ = scene.events.Listen([this](const std::string& name, const nlohmann::json& f) {
            if (name == "gift")
                gifts.push_back(f);
            // A gift is recorded twice: its fields go to gifts, and the bare word "gift" goes to
            // climb, so that one list shows where the reveal falls among the climb's steps.
            if (name == "climb" || name == "gift")
                climb.push_back(name == "gift" ? "gift" : f.value("step", ""));
            if (name == "op")
                ops.push_back(f.value("name", ""));
        });
        platform.RunFrame();
    }
    // The listener captures this. Members are destroyed in reverse order, so the record vectors go
    // before the scene; an event sent while the scene is torn down would otherwise write to dead
    // vectors.
    ~Board() { scene.events.Unlisten(listener_); }

    // Sets the gift of the map after the current level. The index is not checked, so levelNow + 1
    // must lie inside listMaps; on a fresh Board it is 1.
    game::MapManager& NextMap(TypeGift kind, const std::string& name = "") {
        auto& map = *hub->listMaps[static_cast<std::size_t>(hub->levelNow) + 1]
                         ->GetComponent<game::MapManager>();
        map.typeGift = kind;
        map.nameGift = name;
        // Without a name the text and icon are cleared too, so a map that was named before becomes
        // a plain gift of its kind again.
        map.infoGift = name.empty() ? "" : "About " + name;
        map.iconGift = name.empty() ? "" : "icon_suit";
        return map;
    }
    engine::Prefs& prefs() { return scene.System<engine::Prefs>(); }
    int Outfit() { return prefs().GetInt(keys::IndexClothes, 0); }
    // Changes the saved outfit alone and dresses no part, so the figure's sprites may lag behind
    // it.
    void Wear(int outfit) {
        prefs().SetInt(keys::IndexClothes, outfit);
        prefs().Flush();
    }
    // One climb's reveal, as the animation runs it.
    void Reveal() {
        // StartMove must come first: it hands the last gift to the old panel and puts the mystery
        // icon on the new one, which ChangeNewIcon then replaces with the revealed gift.
        board->StartMove();
        board->ChangeNewIcon();
    }
    // Counts from the Board's construction, not from the last reveal, so tests that compare with 1
    // or 0 need a fresh Board.
    int Count(const std::string& op) const {
        return static_cast<int>(std::count(ops.begin(), ops.end(), op));
    }
    bool Shown(const engine::SceneObject* object) const { return object->IsActiveSelf(); }

    // The scene must stay declared before the platform, which is constructed from it.
    engine::Scene scene;
    engine::HeadlessPlatform platform;
    game::BuiltScene built;
    game::GameManager* hub = nullptr;
    ScoreBoardManager* board = nullptr;
    std::vector<nlohmann::json> gifts;
    std::vector<std::string> climb;
    std::vector<std::string> ops;

private:
    int listener_ = 0;
};

// --- The kind table -------------------------------------------------------------------------

struct KindRow {
    // The draw is an input here, so the rule is tested without chance: 0 stands for clothes and 1
    // for the slot machine, where the draw counts at all.
    TypeGift kind;
    int worn;
    int draw;
    TypeGift expected;
};

TEST(ScoreBoardKind, TheOutfitWornDecidesBetweenClothesAndTheSlotMachine) {
    using K = TypeGift;
    // The draw matters just for a random gift with an outfit below 4: outfit 3 gives clothes on 0
    // and the slot machine on 1. A clothes gift ignores it, and from outfit 4 both kinds become
    // the slot machine. Nothing and slotMachine stay as they are.
    const std::vector<KindRow> rows{
        {K::nothing, 0, 0, K::nothing},         {K::nothing, 5, 1, K::nothing},
        {K::random, 0, 0, K::clothes},          {K::random, 3, 0, K::clothes},
        {K::random, 3, 1, K::slotMachine},      {K::random, 4, 0, K::slotMachine},
        {K::random, 5, 0, K::slotMachine},      {K::clothes, 0, 1, K::clothes},
        {K::clothes, 3, 1, K::clothes},         {K::clothes, 4, 0, K::slotMachine},
        {K::clothes, 5, 0, K::slotMachine},     {K::slotMachine, 0, 0, K::slotMachine},
        {K::slotMachine, 5, 0, K::slotMachine},
    };
    for (const KindRow& row : rows)
        EXPECT_EQ(ScoreBoardManager::KindForOutfit(row.kind, row.worn, row.draw), row.expected)
            << "kind " << static_cast<int>(row.kind) << ", outfit " << row.worn << ", draw "
            << row.draw;
}

// With a fair draw, 400 reveals give about 200 clothes with a standard deviation of 10. The limits
// of 160 and 240 are four deviations away, so a chance failure is very unlikely.
TEST(ScoreBoardKind, ARandomGiftIsClothesAboutHalfTheTime) {
    Board b;
    b.NextMap(TypeGift::random);
    int clothes = 0;
    constexpr int kReveals = 400;
    for (int i = 0; i < kReveals; ++i) {
        // Each clothes gift raises the outfit by one. Without this reset it would soon reach 4,
        // from where a random gift is no longer drawn.
        b.Wear(i % 4); // outfits 0 to 3 all draw
        b.Reveal();
        // "granted" tells what the draw made of the gift, while "kind" keeps what the map asked
        // for.
        clothes += b.gifts.back()["granted"] == "clothes" ? 1 : 0;
        EXPECT_EQ(b.gifts.back()["kind"], "random");
    }
    EXPECT_GT(clothes, kReveals * 40 / 100);
    EXPECT_LT(clothes, kReveals * 60 / 100);
    // The slot machine must open once for each reveal that gave no clothes, so the two counts add
    // up to 400.
    EXPECT_EQ(b.Count("ShowSlotMachine"), kReveals - clothes);
}

// --- What a reveal grants -------------------------------------------------------------------

TEST(ScoreBoardReveal, AClothesGiftPutsOnTheNextOutfitAndNamesIt) {
    // Outfit 2 is saved, so the gift is outfit 3, and that same number indexes the names, the
    // infos and every part's own sprite list.
    Board b({{keys::IndexClothes, 2}});
    b.NextMap(TypeGift::clothes);
    b.Reveal();
    EXPECT_EQ(b.Outfit(), 3);
    EXPECT_EQ(b.board->textTitleGift->text, b.board->listNameClothes[3]);
    EXPECT_EQ(b.board->textInfoGift->text, b.board->listInfoClothes[3]);
    EXPECT_EQ(b.board->iconGift->sprite, b.board->clothesGift);
    EXPECT_TRUE(b.Shown(b.board->panelGift));
    for (const game::ClotheManager* part : b.board->listClothes)
        EXPECT_EQ(part->sceneObject().GetComponent<engine::Image>()->sprite, part->listClothes[3]);
    EXPECT_EQ(b.Count("ShowSlotMachine"), 0);
    ASSERT_EQ(b.gifts.size(), 1u);
    EXPECT_EQ(b.gifts[0]["kindAfter"], "clothes");
    EXPECT_EQ(b.gifts[0]["outfit"], 3);
}

TEST(ScoreBoardReveal, WithTheLastOutfitOnAClothesGiftOpensTheSlotMachine) {
    // Outfit 4 already counts as the last one a gift can reach; 5 comes from the special suit.
    // Each pass builds its own Board, so the count of slot machine openings starts from zero.
    for (const int worn : {4, 5}) {
        Board b({{keys::IndexClothes, worn}});
        b.NextMap(TypeGift::clothes);
        b.Reveal();
        EXPECT_EQ(b.Outfit(), worn);
        EXPECT_EQ(b.board->textTitleGift->text, "Slot Machine");
        EXPECT_EQ(b.board->textInfoGift->text, "Try your luck!");
        EXPECT_EQ(b.board->iconGift->sprite, b.board->slotMachineGift);
        EXPECT_TRUE(b.Shown(b.board->panelGift));
        EXPECT_EQ(b.Count("ShowSlotMachine"), 1) << "outfit " << worn;
        EXPECT_EQ(b.gifts.back()["kind"], "clothes");
        EXPECT_EQ(b.gifts.back()["kindAfter"], "slotMachine");
    }
}

// A name on the map wins over the kind. The outfit starts at 1 so that a clothes grant made by
// mistake would show as 2.
TEST(ScoreBoardReveal, ANamedGiftIsShownAndGrantsNothingWhateverItsKind) {
    for (const TypeGift kind : {TypeGift::clothes, TypeGift::slotMachine, TypeGift::random}) {
        Board b({{keys::IndexClothes, 1}});
        b.NextMap(kind, "Balloon ride");
        b.Reveal();
        EXPECT_EQ(b.board->textTitleGift->text, "Balloon ride");
        EXPECT_EQ(b.board->textInfoGift->text, "About Balloon ride");
        EXPECT_EQ(b.board->iconGift->sprite, "icon_suit");
        EXPECT_TRUE(b.Shown(b.board->panelGift));
        EXPECT_EQ(b.Outfit(), 1);
        EXPECT_EQ(b.Count("ShowSlotMachine"), 0);
        EXPECT_EQ(b.Count("UpdateClothes"), 0);
        EXPECT_EQ(b.gifts.back()["named"], "Balloon ride");
        EXPECT_EQ(b.gifts.back()["granted"], "nothing");
    }
}

TEST(ScoreBoardReveal, BeyondTheMapsTheKindIsTheBuiltLevelsAndTheNamesTheLastMaps) {
    Board b;
    // The level lies past the end of listMaps, so there is no next template: the kind must come
    // from the hub's newTypeGift and the name from the last map.
    b.hub->levelNow = static_cast<int>(b.hub->listMaps.size()) + 7;
    auto& last = *b.hub->listMaps.back()->GetComponent<game::MapManager>();
    last.typeGift = TypeGift::nothing; // not read beyond the list
    b.hub->newTypeGift = TypeGift::clothes;
    b.Reveal();
    EXPECT_EQ(b.Outfit(), 1);
    EXPECT_EQ(b.gifts.back()["kind"], "clothes");

    // newTypeGift is still clothes, yet the name now stops the grant, so the outfit stays at the 1
    // that the first reveal gave.
    last.nameGift = "Summit flag";
    b.Reveal();
    EXPECT_EQ(b.board->textTitleGift->text, "Summit flag");
    EXPECT_EQ(b.Outfit(), 1);
}

TEST(ScoreBoardReveal, NoGiftHidesThePanelAndTheNextClimbKeepsTheLastGiftsWords) {
    Board b;
    b.NextMap(TypeGift::clothes);
    b.Reveal();
    const std::string title = b.board->textTitleGift->text;
    const std::string info = b.board->textInfoGift->text;
    ASSERT_EQ(title, b.board->listNameClothes[1]);

    // The level has not moved on, so this rewrites the template that the first reveal used.
    b.NextMap(TypeGift::nothing);
    b.Reveal();
    EXPECT_FALSE(b.Shown(b.board->panelGift));
    EXPECT_EQ(b.board->iconGift->sprite, b.board->defaultGift);
    EXPECT_EQ(b.board->textTitleGift->text, title);
    EXPECT_EQ(b.gifts.back()["granted"], "nothing");

    // The empty reveal left the title in place, so this climb carries the earlier gift's words to
    // the old panel. That panel stays hidden, because the last reveal brought the default icon and
    // no gift.
    b.board->StartMove();
    EXPECT_EQ(b.board->textTitleGiftOld->text, title);
    EXPECT_EQ(b.board->textInfoGiftOld->text, info);
    EXPECT_EQ(b.board->iconGiftOld->sprite, b.board->defaultGift);
    EXPECT_EQ(b.board->iconGift->sprite, b.board->mysteryGift);
    EXPECT_FALSE(b.Shown(b.board->panelGift));
    EXPECT_FALSE(b.Shown(b.board->panelGiftOld));
}

TEST(ScoreBoardReveal, TheFirstClimbWithoutARevealedTitleLeavesTheOldPanelsWords) {
    // An empty title and "TEST" are both taken as no gift revealed yet, so the words are not
    // handed over.
    for (const std::string initial : {"", "TEST"}) {
        Board b;
        b.board->textTitleGift->SetText(initial);
        // Another icon is set first, so that finding the default one afterwards proves StartMove
        // wrote it.
        b.board->iconGiftOld->SetSprite("icon_suit");
        const std::string oldTitle = b.board->textTitleGiftOld->text;
        const std::string oldInfo = b.board->textInfoGiftOld->text;
        b.board->StartMove();
        EXPECT_EQ(b.board->iconGiftOld->sprite, b.board->defaultGift) << "\"" << initial << "\"";
        EXPECT_EQ(b.board->textTitleGiftOld->text, oldTitle);
        EXPECT_EQ(b.board->textInfoGiftOld->text, oldInfo);
    }
}

// The icon has to be handed over before StartMove resets the new panel to the mystery icon; in the
// other order the old panel would show the mystery icon.
TEST(ScoreBoardReveal, ARevealedTitleMovesToTheOldPanelWithItsIcon) {
    Board b({{keys::IndexClothes, 5}});
    b.NextMap(TypeGift::slotMachine);
    b.Reveal();
    b.board->StartMove();
    EXPECT_EQ(b.board->textTitleGiftOld->text, "Slot Machine");
    EXPECT_EQ(b.board->textInfoGiftOld->text, "Try your luck!");
    EXPECT_EQ(b.board->iconGiftOld->sprite, b.board->slotMachineGift);
}

// --- The guide ------------------------------------------------------------------------------

TEST(ScoreBoardGuide, IsShownAtTheEndOfClimbsUntilItIsDismissedOnce) {
    Board b;
    b.board->FinishMove();
    EXPECT_TRUE(b.Shown(b.board->guideBuilding));
    // Dismissing hides the guide at once and also saves and flushes the flag, so the next
    // FinishMove, which shows the guide while the flag is 0, leaves it hidden.
    b.hub->SaveGuideBuild();
    EXPECT_FALSE(b.Shown(b.board->guideBuilding));
    EXPECT_EQ(b.prefs().GetInt(keys::ShowGuide, 0), 1);
    EXPECT_FALSE(b.prefs().store().HasUnflushedChanges());
    b.board->FinishMove();
    EXPECT_FALSE(b.Shown(b.board->guideBuilding));
}

TEST(ScoreBoardGuide, StaysHiddenWhenDismissedInAnEarlierGame) {
    Board b({{keys::ShowGuide, 1}});
    b.board->FinishMove();
    EXPECT_FALSE(b.Shown(b.board->guideBuilding));
}

TEST(ScoreBoardGuide, SwitchingBackToTheScoreTabHidesTheGuideAndTheShower) {
    Board b;
    // The test opens the tab and runs both ends of a climb, so that the guide is up before the
    // tabs are switched; the assertion below guards that starting point.
    b.hub->scoreTab->SetActive(true);
    b.board->StartMove();
    b.board->FinishMove();
    ASSERT_TRUE(b.Shown(b.board->guideBuilding));
    b.hub->ButBuildTab();
    b.hub->ButScoreTab();
    EXPECT_FALSE(b.Shown(b.board->guideBuilding));
    EXPECT_FALSE(b.Shown(&b.board->effectCoinDrop->sceneObject()));
}

// --- The whole climb ------------------------------------------------------------------------

TEST(ScoreBoardClimb, TheNextLevelAnimationRunsTheClimbInOrder) {
    Board b({{keys::IndexClothes, 0}});
    b.NextMap(TypeGift::clothes);
    b.hub->ShowLevelScore();
    bool coinFell = false;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        b.platform.RunFrame();
        // Coins are looked at in every frame, because a coin is switched off again when its fall
        // ends and a check after the loop could miss them all.
        for (const engine::SceneObject* coin : b.board->effectCoinDrop->listCoins)
            coinFell = coinFell || coin->IsActive();
    }
    // The six stack steps match the ladder's points 0 to 5. The gift is revealed after the last of
    // them and before the coins stop, and the guide appears with "finish".
    EXPECT_THAT(b.climb, ElementsAre("start", "stack", "stack", "stack", "stack", "stack", "stack",
                                     "gift", "stopCoins", "finish"));
    EXPECT_TRUE(coinFell);
    EXPECT_EQ(b.Outfit(), 1);
    EXPECT_TRUE(b.Shown(b.board->panelGift));
    EXPECT_TRUE(b.Shown(b.board->panelGiftOld));
    EXPECT_TRUE(b.Shown(b.board->guideBuilding));
    // The figure stands on the top stack point.
    const engine::Vec3 at = b.board->heroFollowStack->transform().position();
    const engine::Vec3 top = b.board->listPointStack.back()->transform().position();
    // The figure covers a share of the remaining way each frame, so it comes ever closer without
    // having to land exactly; hence the half unit of tolerance.
    EXPECT_NEAR(at.x, top.x, 0.5f);
    EXPECT_NEAR(at.y, top.y, 0.5f);
}

TEST(ScoreBoardClimb, SwitchingTabsDuringTheRevealGrantsOneGift) {
    Board b({{keys::IndexClothes, 0}});
    b.NextMap(TypeGift::clothes);
    b.hub->ShowLevelScore();
    b.platform.RunFor(2.6); // the burst that reveals the gift is playing
    // The gift has to be granted before the tabs are switched, or the final count would not show
    // whether the switch grants it again.
    ASSERT_EQ(b.gifts.size(), 1u);
    b.hub->ButBuildTab();
    b.platform.RunFrame();
    b.hub->ButScoreTab();
    // This leaves time for a reveal that ran twice to show up: it would add a second gift record
    // and raise the outfit to 2.
    b.platform.RunFor(1.5);
    EXPECT_EQ(b.gifts.size(), 1u);
    EXPECT_EQ(b.Outfit(), 1);
}

TEST(ScoreBoardClothes, UpdateClothesSavesTheOutfitAndDressesEveryPart) {
    Board b;
    b.board->UpdateClothes(5);
    EXPECT_EQ(b.Outfit(), 5);
    EXPECT_FALSE(b.prefs().store().HasUnflushedChanges());
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(b.board->listClothes.empty());
    for (const game::ClotheManager* part : b.board->listClothes)
        EXPECT_EQ(part->sceneObject().GetComponent<engine::Image>()->sprite, part->listClothes[5]);
}

TEST(ScoreBoardClothes, TheSpecialSuitDressesTheFigureToo) {
    Board b({{keys::IndexClothes, 4}});
    // The suit's box is opened before the call. Outfit 4 then becomes 5, which no clothes gift
    // reaches, and the parts must change along with the saved number.
    b.hub->boxSpecialSuit->SetActive(true);
    b.hub->UpdateSpecialClothes();
    EXPECT_EQ(b.Outfit(), 5);
    for (const game::ClotheManager* part : b.board->listClothes)
        EXPECT_EQ(part->sceneObject().GetComponent<engine::Image>()->sprite, part->listClothes[5]);
}

// --- The coin shower and the figure, on hand-built objects ----------------------------------

struct Shower {
    engine::Scene scene;
    game::CoinDrop* drop = nullptr;

    explicit Shower(int coins) {
        auto& object = scene.CreateObject("Coins");
        drop = &object.AddComponent<game::CoinDrop>();
        for (int i = 0; i < coins; ++i)
            drop->listCoins.push_back(&scene.CreateObject("Coin" + std::to_string(i), &object));
    }
    // A coin's own active flag is its falling state: the shower switches it on to start a fall,
    // and the end of the fall switches it off.
    int Falling() const {
        return static_cast<int>(std::count_if(drop->listCoins.begin(), drop->listCoins.end(),
                                              [](auto* c) { return c->IsActiveSelf(); }));
    }
    void Frames(int n) {
        // Fixed steps of a sixtieth of a second make three frames exactly one coin interval of
        // 0.05 s.
        for (int i = 0; i < n; ++i)
            scene.RunFrame(1.0 / 60);
    }
};

// These coins have no animation to end their fall, so the test ends falls by switching coins off.
// The freed coin 0 is started again within three frames, while coin 1, freed after CallStop, stays
// idle and coin 0 falls on.
TEST(CoinDrop, StartsOneIdleCoinEveryTwentiethOfASecondAndWaitsWhileAllFall) {
    Shower s(2);
    s.drop->CallStart();
    EXPECT_EQ(s.Falling(), 0);
    s.Frames(3); // 0.05 s
    EXPECT_EQ(s.Falling(), 1);
    s.Frames(3);
    EXPECT_EQ(s.Falling(), 2);
    s.Frames(30); // every coin still falling: none can start
    EXPECT_EQ(s.Falling(), 2);
    s.drop->listCoins[0]->SetActive(false); // its fall ended
    s.Frames(3);
    EXPECT_EQ(s.Falling(), 2);
    s.drop->CallStop();
    s.drop->listCoins[1]->SetActive(false);
    s.Frames(30);
    EXPECT_EQ(s.Falling(), 1);
}

TEST(CoinDrop, AnEmptyShowerDropsNothing) {
    Shower s(0);
    s.drop->CallStart();
    s.Frames(10);
    // Having no coin to start does not end the shower; it goes on running.
    EXPECT_TRUE(s.drop->running());
}

TEST(FollowStack, GlidesAShareOfTheRemainingWayAndNeverOvershoots) {
    engine::Scene scene;
    auto& point = scene.CreateObject("Point");
    point.transform().SetPosition({0, 120, 0});
    auto& figure = scene.CreateObject("Figure");
    auto& follow = figure.AddComponent<game::FollowStack>();
    follow.pointFollow = &point;
    scene.RunFrame(1.0 / 60); // starts
    // The share is ten times the frame's seconds: 10/60 is a sixth, or 20 of the 120 units. A
    // whole second would give 10, so it is capped at 1, which keeps the figure from passing its
    // point.
    const float share = follow.Step(1.0f / 60);
    EXPECT_NEAR(share, 10.0f / 60, 1e-6f);
    EXPECT_FLOAT_EQ(follow.Step(1.0f), 1.0f);
    float y = figure.transform().position().y;
    // Each frame leaves five sixths of the way, so after 120 frames far less than the tolerance of
    // 0.01 remains.
    for (int i = 0; i < 120; ++i) {
        scene.RunFrame(1.0 / 60);
        const float now = figure.transform().position().y;
        EXPECT_GE(now, y);
        EXPECT_LE(now, 120.0f);
        y = now;
    }
    EXPECT_NEAR(y, 120.0f, 0.01f);
}

TEST(FollowStack, TurnsTheShortWayRound) {
    engine::Scene scene;
    auto& point = scene.CreateObject("Point");
    point.transform().SetRotation(350);
    auto& figure = scene.CreateObject("Figure");
    figure.transform().SetRotation(10);
    figure.AddComponent<game::FollowStack>().pointFollow = &point;
    scene.RunFrame(1.0 / 60);
    scene.RunFrame(1.0 / 60);
    const float r = figure.transform().rotation();
    // From 10 to 350 degrees is 20 degrees back through zero or 340 the other way. Angles above
    // 180 are made negative, so 350 reads as -10. A sixth of the short way ends near 6.7; the long
    // way would go to about 67.
    const float fromZero = r > 180 ? r - 360 : r;
    EXPECT_LT(fromZero, 10.0f);
    EXPECT_GT(fromZero, -10.0f);
}

// --- Content --------------------------------------------------------------------------------

TEST(ScoreBoardContent, RefusesAClimbToAStackPointTheLadderHasNot) {
    game::testing::ContentPack pack;
    // The climb event's argument becomes 6, one past the last stack point.
    pack.Patch("clips.json",
               R"([{"op": "replace", "path": "/ScoreBoardNextLevel/events/6/arg", "value": 6}])");
    try {
        game::LoadContent(pack.dir());
        // FAIL is needed because a load that succeeds throws nothing, and the test would otherwise
        // pass without a check.
        FAIL() << "loaded";
    } catch (const game::ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("SetFollowStack"));
        EXPECT_THAT(e.what(), HasSubstr("from 0 to 5"));
    }
}

TEST(ScoreBoardContent, RefusesACoinThatNeverEndsItsFall) {
    game::testing::ContentPack pack;
    // Without this track the clip no longer ends the coin's fall, and a coin that stays active
    // can't be started again. The error names the first coin that uses the clip.
    pack.Patch("clips.json", R"([{"op": "remove", "path": "/CoinFallA/tracks/3"}])");
    try {
        game::LoadContent(pack.dir());
        FAIL() << "loaded";
    } catch (const game::ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("coinDrop/listCoins/0"));
    }
}

TEST(ScoreBoardContent, RefusesAGuideThePlayerCannotDismiss) {
    game::testing::ContentPack pack;
    // Taking the button off leaves the guide without its way to SaveGuideBuild, so the message
    // must name both the guide and that method.
    pack.Patch("ui.json", R"([{"op": "remove",
                               "path": "/objects/10/children/0/children/3/components/button"}])");
    try {
        game::LoadContent(pack.dir());
        FAIL() << "loaded";
    } catch (const game::ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("guideBuilding"));
        EXPECT_THAT(e.what(), HasSubstr("SaveGuideBuild"));
    }
}

} // namespace
