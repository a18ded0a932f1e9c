/*
 * Runs the game's main loop of levels: it loads the saved progress, spawns the map for the current
 * level, and answers the win, lose, message and shop controls. OnCreate reads level and keys, then
 * Start reads the balance and calls ResetGame, which every new or repeated level passes through. A
 * win goes from ShowGameWin to ShowLevelScore to NextLevel; a loss opens the save-me box, which
 * leads back into the run or to ShowPlayAgain. The flags closeMessage, closeScore, saveMeOpen and
 * showingAd keep a control or a delayed call from acting twice.
 */
#include "game/flow/GameManager.h"

#include "game/ads/AdController.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/HubUi.h"
#include "game/flow/MapManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SavedMap.h"
#include "game/hero/PlayerManager.h"
#include "game/meta/SlotMachineManager.h"
#include "game/scenery/CameraManager.h"
#include "game/scenery/EnviromentManager.h"
#include "game/scenery/Parallax.h"
#include "game/scoring/EffectUpScore.h"
#include "game/scoring/ScoreBoardManager.h"
#include "game/scoring/ScoreRules.h"
#include "game/scoring/ScoreText.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace game {

// Set in OnCreate and cleared in OnDestroy, so it is null outside that span.
GameManager* GameManager::instance = nullptr;

namespace {

using namespace hub;

// ShowGameWin draws its index with Range(0, 4), so that bound has to change with the length of
// this list.
constexpr const char* kWinTexts[] = {"Woow!", "Great!", "Good!", "Cool!"};
constexpr const char* kPlayAgain = "Lets try that again!";

engine::Prefs& PrefsOf(engine::Scene& scene) {
    return scene.System<engine::Prefs>();
}

// The entry of listMaps that serves a level: the last one beyond the end of the list.
int MapIndexFor(long long level, std::size_t mapCount) {
    // With 3 maps, level 1 gives 1 and level 7 gives 2. With no maps last is -1, and the inner max
    // raises it to 0 so that clamp gets a valid range; callers must still test the index against
    // the list.
    const long long last = static_cast<long long>(mapCount) - 1;
    return static_cast<int>(std::clamp(level, 0LL, std::max(last, 0LL)));
}

// Null covers three cases alike: an index outside the list, an empty entry, and an object without
// a MapManager.
MapManager* TemplateMap(const std::vector<engine::SceneObject*>& maps, int index) {
    const auto at = static_cast<std::size_t>(index);
    if (index < 0 || at >= maps.size() || !maps[at])
        return nullptr;
    return maps[at]->GetComponent<MapManager>();
}

// A saved value quoted in a message: a damaged save can hold megabytes, so only its start.
std::string Quoted(const std::string& text) {
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown)
        return "\"" + text + "\"";
    return "\"" + text.substr(0, kShown) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// The score board lives on the object of its animation.
ScoreBoardManager* BoardOf(const engine::ClipPlayer* aniScoreBoard) {
    return aniScoreBoard ? aniScoreBoard->sceneObject().GetComponent<ScoreBoardManager>() : nullptr;
}

} // namespace

// Makes these methods callable by name. Button content names them in its "op" field, so a renamed
// string breaks the content that uses it.
void GameManager::RegisterOperations(engine::Operations& ops) {
    RegisterScoringOperations(ops);
    // Goes through ResetGameOp, which takes the flag as an int.
    ops.Add<GameManager>("ResetGame", &GameManager::ResetGameOp);
    ops.Add<GameManager>("RandomEnviroment", &GameManager::RandomEnviroment);
    ops.Add<GameManager>("NextLevel", &GameManager::NextLevel);
    ops.Add<GameManager>("ShowGameWin", &GameManager::ShowGameWin);
    ops.Add<GameManager>("ShowLevelScore", &GameManager::ShowLevelScore);
    ops.Add<GameManager>("ShowGameLose", &GameManager::ShowGameLose);
    ops.Add<GameManager>("ShowPlayAgain", &GameManager::ShowPlayAgain);
    ops.Add<GameManager>("RewardSaveMe", &GameManager::RewardSaveMe);
    ops.Add<GameManager>("UpdateMyKeys", &GameManager::UpdateMyKeys);
    ops.Add<GameManager>("ShowSlotMachine", &GameManager::ShowSlotMachine);
    ops.Add<GameManager>("TapCloseMessage", &GameManager::TapCloseMessage);
    ops.Add<GameManager>("TapNextLevel", &GameManager::TapNextLevel);
    ops.Add<GameManager>("ButtonPlay", &GameManager::ButtonPlay);
    ops.Add<GameManager>("ButScoreTab", &GameManager::ButScoreTab);
    ops.Add<GameManager>("ButBuildTab", &GameManager::ButBuildTab);
    ops.Add<GameManager>("SaveGuideBuild", &GameManager::SaveGuideBuild);
    ops.Add<GameManager>("SetSaveMe", &GameManager::SetSaveMe);
    ops.Add<GameManager>("KeySaveMe", &GameManager::KeySaveMe);
    ops.Add<GameManager>("CloseSaveMe", &GameManager::CloseSaveMe);
    ops.Add<GameManager>("UpdateSpecialClothes", &GameManager::UpdateSpecialClothes);
    ops.Add<GameManager>("CloseSpecialClothes", &GameManager::CloseSpecialClothes);
    ops.Add<GameManager>("TestClothes", &GameManager::TestClothes);
    ops.Add<GameManager>("TestEnviroment", &GameManager::TestEnviroment);
    ops.Add<GameManager>("TestSlotMachine", &GameManager::TestSlotMachine);
    ops.Add<GameManager>("SaveTotalScore", &GameManager::SaveTotalScore);
}

void GameManager::Trace(const char* operation, nlohmann::json args) {
    engine::Scene& s = scene();
    // Leaves before the arguments are touched when nobody listens.
    if (!s.events.listening())
        return;
    // The arguments were taken by value, so adding the name changes nothing for the caller.
    args["name"] = operation;
    s.events.Emit("op", args);
}

void GameManager::Log(engine::LogLevel level, const std::string& line) {
    engine::Log::Write(level, line);
    engine::Scene& s = scene();
    if (s.events.listening())
        s.events.Emit("log", {{"line", line}});
}

// --- Engine hooks ---------------------------------------------------------------------------

void GameManager::OnCreate() {
    scene().time.SetTargetFrameRate(60);
    instance = this;
    const engine::Prefs& prefs = PrefsOf(scene());
    // The game never saves a negative level or key count; one found is taken as none.
    levelNow = std::max(prefs.GetInt(SaveKeys::LevelNow, levelNow), 0);
    myKey = std::max(prefs.GetInt(SaveKeys::MyKey, myKey), 0);
    ShowMyKeys();
}

void GameManager::Start() {
    // SavedBalance vets the stored number before it becomes the balance. The first map is drawn
    // only after this.
    totalScore = ScoreRules::SavedBalance(
        PrefsOf(scene()).GetFloat(SaveKeys::TotalScore, static_cast<float>(totalScore)));
    DrawOrRebuildSavedMap();
    // The upper bound is excluded, so the special suit offer is 3 to 6 levels away.
    timeShowSpecialSuit = scene().random.Range(3, 7);
}

void GameManager::OnDestroy() {
    // Another manager may have taken the pointer since; then it must stay.
    if (instance == this)
        instance = nullptr;
}

// A saved map that is not a list of piece indices cannot be rebuilt; the level gets a new map
// rather than a wrong one.
void GameManager::DrawOrRebuildSavedMap() {
    const std::string saved = PrefsOf(scene()).GetString(SaveKeys::OldMap, "");
    if (saved.empty()) {
        ResetGame(false);
        return;
    }
    std::optional<std::vector<int>> indices = SavedMap::Parse(saved);
    if (!indices) {
        Log(engine::LogLevel::Warning,
            "GameManager: saved map " + Quoted(saved) + " is not a list of piece indices (at " +
                "most " + std::to_string(SavedMap::kMostPieces) + "); a new map is drawn");
        ResetGame(false);
        return;
    }
    // Stored before the reset, which marks the spawned map with setOldMap.
    listIndexOldMap = std::move(*indices);
    ResetGame(true);
}

// --- Level flow -----------------------------------------------------------------------------

void GameManager::ResetGame(bool isReset) {
    // isReset true asks for the old map of this level again, false for a new one. Everything else
    // starts over in both cases.
    Trace("ResetGame", {{"isReset", isReset}});
    for (engine::SceneObject* box : {boxLevelScore, boxBonusScore, boxGameWin, boxMessage})
        Deactivate(box);
    RandomEnviroment();
    if (myPlayer) {
        myPlayer->transform().SetPosition({0, 0, 0});
        myPlayer->ResetPlayer();
    }
    if (myCamera)
        myCamera->ResetCamera();
    for (Parallax* layer : listParallax)
        if (layer)
            layer->ResetParallax();

    engine::Scene& s = scene();
    // The old map goes before the new one is spawned.
    if (engine::SceneObject* old = currentMap_.get())
        s.Destroy(*old);
    // Cleared at once so that no stale reference remains if the list has no map to spawn.
    currentMap_ = {};

    const int index = MapIndexFor(levelNow, listMaps.size());
    traceMapIndex = index;
    const MapManager* map = TemplateMap(listMaps, index);
    // Tested on its own because map is also null for an object without a MapManager, and such an
    // object is still spawned.
    if (!listMaps.empty() && listMaps[static_cast<std::size_t>(index)]) {
        engine::SceneObject& copy = s.Spawn(*listMaps[static_cast<std::size_t>(index)], containMap);
        currentMap_ = copy.Ref();
        if (auto* copied = copy.GetComponent<MapManager>(); copied && isReset)
            copied->setOldMap = true;
    }

    for (engine::SceneObject* panel : {panelBonus, panelCancel, panelScore, panelItem})
        Deactivate(panel);
    // The items are switched off one by one as well, so showing the panel later does not bring
    // back those of the last run.
    if (panelItem)
        for (int i = 0; i < panelItem->childCount(); ++i)
            panelItem->GetChild(i).SetActive(false);

    // Both flags mean "already closed": taps and delayed closes do nothing until a message or
    // score screen clears its flag.
    closeMessage = true;
    closeScore = true;
    scoreNow = 0;
    bonusNow = ScoreRules::kNoBonus;

    if (map && !map->mapMessage.empty()) {
        SetLabel(LabelAt(boxMessage, {0, 0}), map->mapMessage);
        Show(boxMessage);
        // Closing a map's own message must only close it; true would start the level again, as
        // after ShowPlayAgain.
        showResetGame = false;
        closeMessage = false;
    }

    if (!listBGMusic.empty()) {
        // Drawn before audioMusic is tested, so later random draws are the same with or without a
        // music source.
        const int track = s.random.Range(0, static_cast<int>(listBGMusic.size()));
        if (audioMusic) {
            audioMusic->SetClip(listBGMusic[static_cast<std::size_t>(track)]);
            audioMusic->Play();
        }
    }
}

void GameManager::ResetGameOp(int isReset) {
    ResetGame(isReset != 0);
}

void GameManager::RandomEnviroment() {
    Trace("RandomEnviroment");
    // One draw of 0, 1 or 2 is shared by the whole list, so all scenery changes to the same theme.
    traceTheme = scene().random.Range(0, 3);
    for (EnviromentManager* swapper : listEnviroment)
        if (swapper)
            swapper->UpdateEnviroment(traceTheme);
}

void GameManager::NextLevel() {
    Trace("NextLevel");
    // At the largest int the level stays put, as one more would overflow.
    if (levelNow < std::numeric_limits<int>::max())
        ++levelNow;
    engine::Prefs& prefs = PrefsOf(scene());
    prefs.SetInt(SaveKeys::LevelNow, levelNow);
    // Saved before the reset, so the new level is kept even if the game ends while the map is
    // being set up.
    prefs.Flush();
    ResetGame(false);

    // With a limit of 3, two levels return here and the third goes on.
    if (++countTimeShowSuit < timeShowSpecialSuit)
        return;
    // The offer needs outfit 4. With another outfit it is skipped, yet the count still restarts
    // and a new limit is drawn.
    if (prefs.GetInt(SaveKeys::IndexClothes, 0) == 4)
        Show(boxSpecialSuit);
    countTimeShowSuit = 0;
    timeShowSpecialSuit = scene().random.Range(3, 7);
}

void GameManager::ShowGameWin() {
    Trace("ShowGameWin");
    SetLabel(LabelAt(boxGameWin, {0, 0}), kWinTexts[scene().random.Range(0, 4)]);
    Show(boxGameWin);
    // Dropping a call still pending keeps a second win from showing the score twice.
    CancelCall("ShowLevelScore");
    CallLater("ShowLevelScore", 2, [this] { ShowLevelScore(); });
}

void GameManager::ShowLevelScore() {
    Trace("ShowLevelScore");
    engine::Scene& s = scene();
    // The won map must not come back: without the key, the next Start draws a new one.
    PrefsOf(s).DeleteKey(SaveKeys::OldMap);

    // levelNow is still the level just won, so the next map decides which screen appears. The 1LL
    // widens the sum, which would overflow an int at the highest level.
    const MapManager* next = TemplateMap(listMaps, MapIndexFor(levelNow + 1LL, listMaps.size()));
    const bool showScore = next ? next->showScore : MapManager{}.showScore;
    Close(boxGameWin);

    // Kept for the count-up below, which starts at the old balance and adds the gain.
    const double oldBalance = totalScore;
    int bonus = 0;
    if (showScore) {
        // Gives 5 to 17 percent, the upper bound being excluded.
        const int percent = s.random.Range(5, 18);
        bonus = ScoreRules::WinBonus(percent, scoreNow);
    }
    const int gain = ScoreRules::Sum(bonus, scoreNow);
    totalScore = ScoreRules::AddToBalance(totalScore, gain);
    // Saved before the counting starts, so leaving during the animation loses nothing.
    SaveTotalScore();

    CountUp(LabelAt(boxLevelScore, {0, 1}), static_cast<float>(oldBalance),
            static_cast<float>(gain));
    // The run's notices would show half hidden behind the money box.
    CancelCall("HideCancelBonus");
    Deactivate(panelCancel);
    if (boxLevelScore)
        boxLevelScore->SetActive(true);

    // On this branch closeScore stays true from ResetGame, so TapNextLevel does nothing here.
    if (showScore) {
        if (scoreTab)
            scoreTab->SetActive(true);
        Deactivate(buildingTab);
        if (aniScoreBoard)
            aniScoreBoard->Play("NextLevel");
        PlayState(boxLevelScore, "Up");
        SetLabel(LabelAt(boxBonusScore, {0, 1}), ShowScore(static_cast<float>(bonus), true));
        Show(boxBonusScore);
        return; // only the play control leaves this screen
    }
    PlayState(boxLevelScore, "Show");
    // Opens the way for a tap; if none comes, the delayed call moves on by itself.
    closeScore = false;
    CancelCall("TapNextLevel");
    CallLater("TapNextLevel", 4, [this] { TapNextLevel(); });
}

void GameManager::ShowGameLose() {
    Trace("ShowGameLose");
    Show(boxSaveMe);
    // Both flags are reset together so that the three controls of the box answer again.
    showingAd = false;
    saveMeOpen = true;
    RefreshKeyControl();
}

void GameManager::ShowPlayAgain() {
    Trace("ShowPlayAgain");
    SetLabel(LabelAt(boxMessage, {0, 0}), kPlayAgain);
    Show(boxMessage);
    closeMessage = false;
    // Makes TapCloseMessage restart the level with its old map, whether by a tap or by the delayed
    // call.
    showResetGame = true;
    CancelCall("TapCloseMessage");
    CallLater("TapCloseMessage", 2, [this] { TapCloseMessage(); });
}

void GameManager::RewardSaveMe() {
    Trace("RewardSaveMe");
    // Cleared even when the box is already closed, or the flag would outlast the video.
    showingAd = false;
    if (!saveMeOpen)
        return;
    // Cleared before the rescue, so one opening of the box gives one rescue.
    saveMeOpen = false;
    if (myPlayer)
        myPlayer->SaveMe();
    Close(boxSaveMe);
}

void GameManager::UpdateMyKeys(int keyNow) {
    Trace("UpdateMyKeys", {{"keyNow", keyNow}});
    myKey = keyNow;
    engine::Prefs& prefs = PrefsOf(scene());
    prefs.SetInt(SaveKeys::MyKey, myKey);
    // Takes the new total, not a change: a caller with 3 keys who spends one passes 2.
    prefs.Flush();
    ShowMyKeys();
}

void GameManager::ShowMyKeys() {
    SetLabel(textMyKeys, std::to_string(myKey));
    RefreshKeyControl();
}

// Without a key the key control cannot be tapped, so it is shown disabled.
void GameManager::RefreshKeyControl() {
    if (butKeySaveMe)
        butKeySaveMe->SetInteractable(myKey > 0);
}

int GameManager::UpdateClothes() {
    Trace("UpdateClothes");
    // Worn 0 gives 1 and 3 gives 4; 4 stays at 4, and -3 gives 1. Above 4 nothing is put on and 4
    // is returned.
    const int worn = PrefsOf(scene()).GetInt(SaveKeys::IndexClothes, 0);
    if (worn > 4)
        return 4; // the special suit stays on
    // An index below 0 was not written by this game: it counts as the first outfit.
    const int next = std::clamp(worn + 1, 1, 4);
    WearOutfit(next);
    return next;
}

void GameManager::ShowSlotMachine() {
    Trace("ShowSlotMachine");
    if (!slotMachine)
        return;
    slotMachine->ShowMachine(1);
    Show(&slotMachine->sceneObject());
}

// --- Controls -------------------------------------------------------------------------------

void GameManager::TapCloseMessage() {
    Trace("TapCloseMessage");
    // Reached by a tap and by the delayed call of ShowPlayAgain; whichever comes second finds
    // closeMessage true.
    if (!boxMessage || !boxMessage->IsActiveSelf() || closeMessage)
        return;
    closeMessage = true;
    Close(boxMessage);
    if (showResetGame)
        ResetGame(true);
    // Without this, a delayed call left over after a tap could close the map message that
    // ResetGame has just shown.
    CancelCall("TapCloseMessage");
}

void GameManager::TapNextLevel() {
    Trace("TapNextLevel");
    // Needs the score box open and closeScore false, which holds only on the screen without a
    // bonus.
    if (!boxLevelScore || !boxLevelScore->IsActiveSelf() || closeScore)
        return;
    CancelCall("TapNextLevel");
    closeScore = true;
    ButtonPlay();
}

void GameManager::ButtonPlay() {
    // Does not look at closeScore, so it also leaves the bonus screen, where TapNextLevel is
    // blocked.
    Trace("ButtonPlay");
    Deactivate(scoreTab);
    Deactivate(buildingTab);
    Close(boxLevelScore);
    NextLevel();
}

void GameManager::ButScoreTab() {
    Trace("ButScoreTab");
    Deactivate(buildingTab);
    if (scoreTab)
        scoreTab->SetActive(true);
    // Writes the full balance at once instead of counting up to it.
    SetLabel(LabelAt(boxLevelScore, {0, 1}), ShowScore(static_cast<float>(totalScore), true));
    if (backgroundMusic)
        backgroundMusic->SetVolume(1);
}

void GameManager::ButBuildTab() {
    Trace("ButBuildTab");
    if (buildingTab)
        buildingTab->SetActive(true);
    Deactivate(scoreTab);
    // A count-up still running would go on writing to the label, so it is stopped when its tab is
    // hidden.
    if (engine::Text* money = LabelAt(boxLevelScore, {0, 1}))
        if (auto* countUp = money->sceneObject().GetComponent<EffectUpScore>())
            countUp->StopEffect();
    if (backgroundMusic)
        backgroundMusic->SetVolume(0.5f);
}

void GameManager::SaveGuideBuild() {
    Trace("SaveGuideBuild");
    if (ScoreBoardManager* board = BoardOf(aniScoreBoard))
        Deactivate(board->guideBuilding);
    engine::Prefs& prefs = PrefsOf(scene());
    // Stored even when there is no score board to hide the guide on.
    prefs.SetInt(SaveKeys::ShowGuide, 1);
    prefs.Flush();
}

void GameManager::SetSaveMe() {
    Trace("SetSaveMe");
    if (showingAd || !saveMeOpen)
        return;
    // While set, the key and close controls are ignored, so the box waits for the video;
    // RewardSaveMe clears it.
    showingAd = true;
    // With no video to show the box goes on answering all three controls.
    AdController* ads = AdController::instance;
    if (!ads || !ads->HaveRewardVideo()) {
        showingAd = false;
        return;
    }
    ads->showRewardVideo();
}

void GameManager::KeySaveMe() {
    Trace("KeySaveMe");
    // The key count is tested here too, as the disabled control is only one way to reach this
    // operation.
    if (showingAd || !saveMeOpen || myKey < 1)
        return;
    saveMeOpen = false;
    // Saves and shows the new count; spending the last key also disables the key control.
    UpdateMyKeys(myKey - 1);
    if (myPlayer)
        myPlayer->SaveMe();
    Close(boxSaveMe);
}

void GameManager::CloseSaveMe() {
    Trace("CloseSaveMe");
    if (showingAd || !saveMeOpen)
        return;
    saveMeOpen = false;
    // Shows the message that leads to a repeat of the level.
    ShowPlayAgain();
    Close(boxSaveMe);
}

void GameManager::UpdateSpecialClothes() {
    Trace("UpdateSpecialClothes");
    // With 5 worn, UpdateClothes leaves the suit alone.
    WearOutfit(5);
    CloseSpecialClothes();
}

void GameManager::CloseSpecialClothes() {
    Trace("CloseSpecialClothes");
    Close(boxSpecialSuit);
}

void GameManager::TestClothes() {
    Trace("TestClothes");
    const int worn = PrefsOf(scene()).GetInt(SaveKeys::IndexClothes, 0);
    WearOutfit(worn >= 5 ? 0 : worn + 1); // cycles all six outfits
}

// Gives the player and the score board the same outfit; either may be absent.
void GameManager::WearOutfit(int index) {
    if (myPlayer)
        myPlayer->UpdateClothes(index);
    if (ScoreBoardManager* board = BoardOf(aniScoreBoard))
        board->UpdateClothes(index);
}

void GameManager::TestEnviroment() {
    Trace("TestEnviroment");
    // Steps 0, 1, 2 and back to 0. The counter is its own, apart from the theme that
    // RandomEnviroment draws.
    indexEnviroment = indexEnviroment >= 2 ? 0 : indexEnviroment + 1;
    for (EnviromentManager* swapper : listEnviroment)
        if (swapper)
            swapper->UpdateEnviroment(indexEnviroment);
}

void GameManager::TestSlotMachine() {
    Trace("TestSlotMachine");
    if (!slotMachine)
        return;
    // Differs from ShowSlotMachine only in the number passed.
    slotMachine->ShowMachine(5);
    Show(&slotMachine->sceneObject());
}

} // namespace game
