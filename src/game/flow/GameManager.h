#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/flow/TypeGift.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class ClipPlayer;
class AudioSource;
class Button;
class Text;
} // namespace engine

namespace game {

class PlayerManager;
class CameraManager;
class Parallax;
class EnviromentManager;
class SlotMachineManager;
class BuildingManager;

// The hub: builds each level, runs the win, loss, continue and score screens, and keeps the
// level number, keys and money balance in the saved progress. One per scene, reached through
// `instance`.
class GameManager : public engine::Component {
public:
    static GameManager* instance;

    // Scene references.
    std::vector<engine::SceneObject*> listMaps; // map templates, one per level from 0
    engine::SceneObject* containMap = nullptr;
    PlayerManager* myPlayer = nullptr;
    CameraManager* myCamera = nullptr;
    std::vector<Parallax*> listParallax;
    std::vector<EnviromentManager*> listEnviroment;
    engine::SceneObject* panelScore = nullptr;
    engine::SceneObject* panelBonus = nullptr;
    engine::SceneObject* panelCancel = nullptr;
    engine::SceneObject* panelItem = nullptr;
    engine::SceneObject* effectBonus = nullptr; // template
    engine::SceneObject* boxLevelScore = nullptr;
    engine::SceneObject* boxBonusScore = nullptr;
    engine::SceneObject* boxGameWin = nullptr;
    engine::SceneObject* boxMessage = nullptr;
    engine::SceneObject* boxSpecialSuit = nullptr;
    engine::SceneObject* boxSaveMe = nullptr;
    engine::Button* butKeySaveMe = nullptr; // shown disabled while no key is left
    std::vector<engine::AudioClipRef> listBGMusic;
    engine::AudioSource* audioMusic = nullptr;
    engine::SceneObject* scoreTab = nullptr;
    engine::SceneObject* buildingTab = nullptr;
    engine::ClipPlayer* aniScoreBoard = nullptr;
    SlotMachineManager* slotMachine = nullptr;
    BuildingManager* myBuilding = nullptr;
    engine::Text* textSlotScore = nullptr;
    engine::Text* textMyKeys = nullptr;
    engine::AudioClipRef audioFinishBuild;
    engine::AudioSource* backgroundMusic = nullptr;

    // Game state.
    int indexEnviroment = 0;
    // The money balance. Saved as a float, held as a double: every gain up to 2^53 adds
    // exactly, where a float would round a level's gain away once the balance passes 2^24.
    double totalScore = 0;
    int myKey = 5;
    int levelNow = 0;
    int scoreNow = 0;
    int bonusNow = 1;
    TypeGift newTypeGift = TypeGift::nothing;
    std::vector<int> listIndexOldMap;
    bool closeMessage = true;
    bool closeScore = true;
    bool showResetGame = false;
    bool showingAd = false;
    // The continue box is up and not yet answered: a second tap while its "Hide" plays, or a
    // second reward, must not spend another key or continue twice.
    bool saveMeOpen = false;
    int timeShowSpecialSuit = 5;
    int countTimeShowSuit = 0;

    // The map copy this hub spawned for the current level, or null. A level reset destroys
    // only this copy: whatever else the map container holds is not the hub's to destroy.
    engine::SceneObject* CurrentMap() const { return currentMap_.get(); }

    // For the trace only: what ResetGame chose for the level being built.
    int traceTheme = -1;
    int traceMapIndex = -1;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // Level flow.
    void ResetGame(bool isReset);
    // ResetGame for scripts and animation events, whose arguments are integers.
    void ResetGameOp(int isReset);
    void RandomEnviroment();
    void NextLevel();
    void ShowGameWin();
    void ShowLevelScore();
    void ShowGameLose();
    void ShowPlayAgain();
    void RewardSaveMe();
    void UpdateMyKeys(int keyNow);
    int UpdateClothes();
    void ShowSlotMachine();

    // Bound to scene controls.
    void TapCloseMessage();
    void TapNextLevel();
    void ButtonPlay();
    void ButScoreTab();
    void ButBuildTab();
    void SaveGuideBuild();
    void SetSaveMe();
    void KeySaveMe();
    void CloseSaveMe();
    void UpdateSpecialClothes();
    void CloseSpecialClothes();
    void TestClothes();
    void TestEnviroment();
    void TestSlotMachine();

    // Scoring (HubScoring.cpp, on the arithmetic of ScoreRules): a run's score and multiplier,
    // the power-up icons, slot payouts, and the score and money texts.
    void UpdateScore(engine::Vec3 pointEffect);
    void UpdateBonus(int timeEatCoin);
    void ShowCancelBonus();
    void HideCancelBonus();
    void ShowItem(int index);
    void HideItem(int index);
    void BonusSlotScore(int numberBonus);
    void SetSlotScoreNow();
    // One unit of score or money is shown as one thousand.
    static std::string ShowScore(float scoreInput, bool haveIcon);
    static std::string ShowMoneyText(float inputMoney);
    void SaveTotalScore();

private:
    engine::ObjectRef currentMap_;

    static void RegisterScoringOperations(engine::Operations& ops);
    // Every outfit change goes to the hero and to the score board's figure; both save
    // "IndexClothes".
    void WearOutfit(int index);
    void Trace(const char* operation, nlohmann::json args = nlohmann::json::object());
    // A line for people through the engine's log, also traced as a "log" event.
    void Log(engine::LogLevel level, const std::string& line);
    void RefreshKeyControl();
    void ShowMyKeys();
    void DrawOrRebuildSavedMap();
};

} // namespace game
