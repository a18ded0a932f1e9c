/*
 * Runs the score board through a climb and decides the gift that the climb reveals. StartMove
 * opens the climb and keeps the previous gift on the old panel, ChangeNewIcon picks, shows and
 * grants the next one, and FinishMove closes it. The order matters, because ChangeNewIcon does its
 * work once and then waits for StartMove to clear revealed_. The worn outfit lives in Prefs:
 * ChangeNewIcon reads it to choose the gift, and UpdateClothes writes it. Several steps also emit
 * a trace event for whoever listens.
 */
#include "game/scoring/ScoreBoardManager.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapManager.h"
#include "game/flow/SaveKeys.h"
#include "game/hero/ClotheManager.h"
#include "game/scoring/CoinDrop.h"
#include "game/scoring/FollowStack.h"

namespace game {

namespace {

constexpr const char* kSlotTitle = "Slot Machine";
constexpr const char* kSlotInfo = "Try your luck!";
// The title a board starts with in the scene when no gift has been revealed yet.
constexpr const char* kNoGiftTitle = "TEST";

// The switch has no default, so a compiler can warn when a new kind lacks a name; the last return
// covers values outside the enum.
const char* KindName(TypeGift kind) {
    switch (kind) {
    case TypeGift::nothing:
        return "nothing";
    case TypeGift::random:
        return "random";
    case TypeGift::clothes:
        return "clothes";
    case TypeGift::slotMachine:
        return "slotMachine";
    }
    return "nothing";
}

// Returns a reference, so a missing label needs a string that outlives the call, which the static
// one does. For a real label the result follows later changes of its text.
const std::string& TextOf(const engine::Text* label) {
    static const std::string none;
    return label ? label->text : none;
}

// Like the helpers below it, does nothing when the part is missing, so the steps of the climb need
// no null tests of their own.
void SetText(engine::Text* label, const std::string& text) {
    if (label)
        label->SetText(text);
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void Play(engine::ClipPlayer* clips, const char* state) {
    if (clips)
        clips->Play(state);
}

// An index outside the list gives an empty string: with five entries, 4 is the last to give a
// text, while 5 and -1 give none. The negative test comes before the cast, which would turn -1
// into a huge number.
const std::string& Entry(const std::vector<std::string>& list, int index) {
    static const std::string none;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return none;
    return list[static_cast<std::size_t>(index)];
}

bool Shown(const engine::SceneObject* object) {
    return object && object->IsActiveSelf();
}

} // namespace

void ScoreBoardManager::RegisterOperations(engine::Operations& ops) {
    // Events find these methods by the string, so a renamed operation must be renamed in the
    // content too. The board's content check also compares events with "SetFollowStack".
    ops.Add<ScoreBoardManager>("SetFollowStack", &ScoreBoardManager::SetFollowStack);
    ops.Add<ScoreBoardManager>("SetHappy", &ScoreBoardManager::SetHappy);
    ops.Add<ScoreBoardManager>("SetNormal", &ScoreBoardManager::SetNormal);
    ops.Add<ScoreBoardManager>("StartMove", &ScoreBoardManager::StartMove);
    ops.Add<ScoreBoardManager>("StopDropCoin", &ScoreBoardManager::StopDropCoin);
    ops.Add<ScoreBoardManager>("ChangeNewIcon", &ScoreBoardManager::ChangeNewIcon);
    ops.Add<ScoreBoardManager>("FinishMove", &ScoreBoardManager::FinishMove);
    ops.Add<ScoreBoardManager>("UpdateClothes", &ScoreBoardManager::UpdateClothes);
}

TypeGift ScoreBoardManager::KindForOutfit(TypeGift kind, int worn, int draw) {
    // The worn outfit is tested before the draw: random with worn 4 gives the slot machine even on
    // a draw of 0. With worn 2, random follows the draw and clothes stays clothes. The kinds
    // nothing and slotMachine pass through unchanged.
    if (kind != TypeGift::random && kind != TypeGift::clothes)
        return kind;
    if (worn > 3)
        return TypeGift::slotMachine;
    if (kind == TypeGift::random)
        return draw == 0 ? TypeGift::clothes : TypeGift::slotMachine;
    return TypeGift::clothes;
}

void ScoreBoardManager::Trace(const char* event, nlohmann::json fields) const {
    engine::Scene& s = scene();
    // The caller has already built the fields by now, so without a listener only the emit is
    // saved.
    if (s.events.listening())
        s.events.Emit(event, fields);
}

// The board comes back hiding what belongs to a climb: the shower and the guide wait for the
// next one.
void ScoreBoardManager::OnActivated() {
    SetShown(guideBuilding, false);
    if (effectCoinDrop)
        SetShown(&effectCoinDrop->sceneObject(), false);
}

void ScoreBoardManager::SetFollowStack(int index) {
    // The content check keeps the animation's indices within the ladder; one outside it is
    // ignored rather than followed to nowhere.
    if (index < 0 || static_cast<std::size_t>(index) >= listPointStack.size())
        return;
    // Recorded even when there is no figure, so the dump still tells how far the climb came. The
    // figure itself does not jump: it gets a new target and FollowStack::Update glides there over
    // the next frames.
    stackIndex_ = index;
    if (heroFollowStack)
        heroFollowStack->pointFollow = listPointStack[static_cast<std::size_t>(index)];
    Trace("climb", {{"step", "stack"}, {"index", index}});
}

void ScoreBoardManager::SetHappy() {
    Play(aniHeroStack, "Happy");
}

void ScoreBoardManager::SetNormal() {
    Play(aniHeroStack, "Normal");
}

void ScoreBoardManager::ShowIcon(engine::Image* icon, const engine::SpriteId& sprite) const {
    if (icon)
        icon->SetSprite(sprite);
}

void ScoreBoardManager::StartMove() {
    // Opens the way for one more gift; without this ChangeNewIcon would return early on every
    // later climb.
    revealed_ = false;
    SetHappy();
    // A title that is empty or "TEST" means no gift was revealed yet: the old panel keeps its
    // texts and shows no gift.
    const std::string& title = TextOf(textTitleGift);
    const bool revealed = !title.empty() && title != kNoGiftTitle;
    // The old panel must be filled before iconGift turns into the mystery picture below, or the
    // previous gift's picture would be lost. The title and info labels of the new panel keep their
    // texts until ChangeNewIcon replaces them.
    if (revealed) {
        SetText(textTitleGiftOld, title);
        SetText(textInfoGiftOld, TextOf(textInfoGift));
        ShowIcon(iconGiftOld, iconGift ? iconGift->sprite : defaultGift);
    } else {
        ShowIcon(iconGiftOld, defaultGift);
    }
    SetShown(panelGiftOld, false);
    ShowIcon(iconGift, mysteryGift);
    SetShown(panelGift, false);
    if (effectCoinDrop) {
        SetShown(&effectCoinDrop->sceneObject(), true);
        effectCoinDrop->CallStart();
    }
    Play(aniGift, "Idle");
    Trace("climb", {{"step", "start"}, {"oldGift", revealed ? title : ""}});
}

void ScoreBoardManager::StopDropCoin() {
    if (effectCoinDrop)
        effectCoinDrop->CallStop();
    Trace("climb", {{"step", "stopCoins"}});
}

void ScoreBoardManager::ShowPanel(const std::string& title, const std::string& info,
                                  const engine::SpriteId& icon) {
    SetText(textTitleGift, title);
    SetText(textInfoGift, info);
    ShowIcon(iconGift, icon);
    SetShown(panelGift, true);
}

void ScoreBoardManager::ChangeNewIcon() {
    GameManager* hub = GameManager::instance;
    // Leaving because the hub is absent or belongs to another scene does not set revealed_, so a
    // later call in the same climb can still decide the gift.
    if (!hub || &hub->scene() != &scene() || revealed_)
        return;
    revealed_ = true;
    // The gift of the level about to be played: beyond the list of maps, the kind the current
    // procedurally built level was given, with the names of the last template.
    const long long next = static_cast<long long>(hub->levelNow) + 1;
    // Signed and wide, so an empty list gives -1 and the kind stays nothing. With 10 maps last is
    // 9: levelNow 8 gives next 9, which is still in the list, while levelNow 9 gives 10, which is
    // beyond it, so entry 9 lends its names and the hub its kind.
    const long long last = static_cast<long long>(hub->listMaps.size()) - 1;
    const MapManager* map = nullptr;
    TypeGift kind = TypeGift::nothing;
    if (last >= 0) {
        const bool beyond = next > last;
        engine::SceneObject* entry = hub->listMaps[static_cast<std::size_t>(beyond ? last : next)];
        map = entry ? entry->GetComponent<MapManager>() : nullptr;
        kind = beyond ? hub->newTypeGift : (map ? map->typeGift : TypeGift::nothing);
    }

    // Kept because the outfit rule may overwrite kind; the trace reports both.
    const TypeGift before = kind;
    if (kind == TypeGift::random || kind == TypeGift::clothes) {
        const int worn = scene().System<engine::Prefs>().GetInt(SaveKeys::IndexClothes, 0);
        // The random generator is asked only when KindForOutfit will look at the draw, so a player
        // with worn above 3 does not advance its sequence.
        const int draw = kind == TypeGift::random && worn <= 3 ? scene().random.Range(0, 2) : 0;
        kind = KindForOutfit(kind, worn, draw);
    }
    nlohmann::json traced{{"kind", KindName(before)}, {"kindAfter", KindName(kind)}};

    if (map && !map->nameGift.empty()) {
        // A named gift is a picture and words only: nothing is granted, whatever the kind.
        ShowPanel(map->nameGift, map->infoGift,
                  map->iconGift.empty() ? defaultGift : map->iconGift);
        traced.update({{"named", map->nameGift}, {"granted", "nothing"}});
        Trace("gift", traced);
        return;
    }
    traced["named"] = nullptr;
    switch (kind) {
    case TypeGift::slotMachine:
        ShowPanel(kSlotTitle, kSlotInfo, slotMachineGift);
        traced["granted"] = "slotMachine";
        Trace("gift", traced);
        // Called last, when the panel is filled and the gift traced.
        hub->ShowSlotMachine();
        return;
    case TypeGift::clothes: {
        // The hub answers with the outfit number, which indexes both lists: outfit 3 shows entry 3
        // of each. A number outside a list shows an empty text.
        const int outfit = hub->UpdateClothes();
        ShowPanel(Entry(listNameClothes, outfit), Entry(listInfoClothes, outfit), clothesGift);
        traced.update({{"granted", "clothes"}, {"outfit", outfit}});
        Trace("gift", traced);
        return;
    }
    default:
        // No gift: the panel goes, and its texts stay for the next climb's old panel.
        ShowIcon(iconGift, defaultGift);
        SetShown(panelGift, false);
        traced["granted"] = "nothing";
        Trace("gift", traced);
        return;
    }
}

void ScoreBoardManager::FinishMove() {
    SetNormal();
    Play(aniGift, "Show");
    // A key that was never saved reads as 0, so a new player gets the guide. Any other value means
    // it is not switched on here.
    const bool guide = scene().System<engine::Prefs>().GetInt(SaveKeys::ShowGuide, 0) == 0;
    if (guide)
        SetShown(guideBuilding, true);
    Trace("climb", {{"step", "finish"}, {"guide", guide}});
}

void ScoreBoardManager::UpdateClothes(int index) {
    engine::Prefs& prefs = scene().System<engine::Prefs>();
    // The parts are told to update without being given the index, so the new outfit is stored
    // before the loop reaches them.
    prefs.SetInt(SaveKeys::IndexClothes, index);
    prefs.Flush();
    for (ClotheManager* part : listClothes)
        if (part)
            part->UpdateClothes();
}

// Missing parts still appear in the dump: a panel as false, a text as empty and an icon as null.
// The stack is -1 until SetFollowStack has accepted an index.
nlohmann::json ScoreBoardManager::DumpState() const {
    const auto sprite = [](const engine::Image* icon) -> nlohmann::json {
        return icon ? nlohmann::json(icon->sprite) : nlohmann::json(nullptr);
    };
    return {{"stack", stackIndex_},
            {"panelGift", Shown(panelGift)},
            {"titleGift", TextOf(textTitleGift)},
            {"infoGift", TextOf(textInfoGift)},
            {"iconGift", sprite(iconGift)},
            {"panelGiftOld", Shown(panelGiftOld)},
            {"titleGiftOld", TextOf(textTitleGiftOld)},
            {"infoGiftOld", TextOf(textInfoGiftOld)},
            {"iconGiftOld", sprite(iconGiftOld)},
            {"coins", effectCoinDrop && effectCoinDrop->running()},
            {"guide", Shown(guideBuilding)}};
}

} // namespace game
