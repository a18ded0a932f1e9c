#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"
#include "game/flow/TypeGift.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class ClipPlayer;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class ClotheManager;
class CoinDrop;
class FollowStack;

// The score board of the level score screen: its "NextLevel" animation calls these operations
// as events while the hero figure climbs the ladder, coins rain, and the next gift is decided,
// revealed and granted. The gift of the climb before moves to the old gift panel.
class ScoreBoardManager : public engine::Component {
public:
    FollowStack* heroFollowStack = nullptr;
    std::vector<engine::SceneObject*> listPointStack;
    engine::ClipPlayer* aniHeroStack = nullptr; // "Happy", "Normal"
    engine::ClipPlayer* aniGift = nullptr;      // "Idle", "Show"
    engine::SceneObject* panelGift = nullptr;
    engine::SceneObject* panelGiftOld = nullptr;
    engine::Image* iconGift = nullptr;
    engine::Image* iconGiftOld = nullptr;
    engine::SpriteId defaultGift;
    engine::SpriteId mysteryGift;
    engine::SpriteId clothesGift;
    engine::SpriteId slotMachineGift;
    engine::Text* textTitleGift = nullptr;
    engine::Text* textInfoGift = nullptr;
    engine::Text* textTitleGiftOld = nullptr;
    engine::Text* textInfoGiftOld = nullptr;
    CoinDrop* effectCoinDrop = nullptr;
    std::vector<std::string> listNameClothes; // by outfit number; 1 to 4 are shown
    std::vector<std::string> listInfoClothes;
    engine::SceneObject* guideBuilding = nullptr;
    std::vector<ClotheManager*> listClothes; // the figure's clothing parts

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    // The gift kind once the outfit rule is applied: a player who wears the last regular
    // outfit (or the special suit) gets the slot machine instead of clothes; `random` becomes
    // clothes on a draw of 0 and the slot machine on 1.
    static TypeGift KindForOutfit(TypeGift kind, int worn, int draw);

    void OnActivated() override;

    // Animation events of the climb.
    void SetFollowStack(int index);
    void SetHappy();
    void SetNormal();
    void StartMove();
    void StopDropCoin();
    void ChangeNewIcon();
    void FinishMove();

    // Saves the outfit and dresses the figure in it.
    void UpdateClothes(int index);

    // The board's state for the runner's dump.
    nlohmann::json DumpState() const;

private:
    void Trace(const char* event, nlohmann::json fields) const;
    void ShowIcon(engine::Image* icon, const engine::SpriteId& sprite) const;
    void ShowPanel(const std::string& title, const std::string& info, const engine::SpriteId& icon);

    int stackIndex_ = -1; // the last point the figure was sent to, for the dump
    // A gift is decided once per climb: the object whose animation reveals it replays that
    // animation when the tabs switch it off and on again, which must not grant a second gift.
    bool revealed_ = false;
};

} // namespace game
