#include "app/Bot.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRoot.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerManager.h"
#include "game/meta/SlotMachineManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

namespace {

// Frames between two taps on the interface: a box's "Show" takes a few, and a second tap on a
// control already answered would only be ignored.
constexpr int kTapCooldownFrames = 15;
// The pointer's height on the play area, clear of the panels at the top of the screen.
constexpr float kPlayY = 700;
constexpr float kMinMove = 1; // pixels

bool Shown(const engine::SceneObject* object) {
    return object && object->IsActive();
}

engine::Button* ButtonIn(const engine::SceneObject& object, const std::string& operation) {
    if (!object.IsActive())
        return nullptr;
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<engine::Button*>(c.get());
            b && !b->destroyed() && b->operation() == operation)
            return b;
    for (int i = 0; i < object.childCount(); ++i)
        if (engine::Button* found = ButtonIn(object.GetChild(i), operation))
            return found;
    return nullptr;
}

const engine::UIRoot* UIRootOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (const auto* uiRoot = o->GetComponent<engine::UIRoot>())
            return uiRoot;
    return nullptr;
}

} // namespace

Bot::Bot(engine::Scene& scene, int levels, BotSkill skill)
    : scene_(scene), input_(scene.System<engine::Input>()), levels_(levels),
      skill_(std::move(skill)) {}

void Bot::Step() {
    frame_ = scene_.time.frameCount();
    const game::GameManager* hub = game::GameManager::instance;
    if (!hub || hub->destroyed() || &hub->scene() != &scene_)
        return;
    Observe(*hub);
    if (tapCooldown_ > 0)
        --tapCooldown_;
    if (!Screens(*hub))
        Play(*hub);
}

// --- What happened --------------------------------------------------------------------------

void Bot::Observe(const game::GameManager& hub) {
    if (engine::SceneObject* map = CurrentMap(hub); map && map != map_.get()) {
        map_ = map->Ref();
        builtSinceEnd_ = true;
        Progress();
    }
    const bool win = Shown(hub.boxGameWin);
    if (win && !winShown_) {
        ++counts_.levelsWon;
        EndLevel(hub.levelNow, true);
    }
    winShown_ = win;
    const bool saveMe = Shown(hub.boxSaveMe);
    if (saveMe && !saveMeShown_)
        Progress();
    saveMeShown_ = saveMe;
    const bool playAgain = Shown(hub.boxMessage) && hub.showResetGame;
    if (playAgain && !playAgainShown_) {
        ++counts_.levelsLost;
        EndLevel(hub.levelNow, false);
    }
    playAgainShown_ = playAgain;
    if (keys_ >= 0 && hub.myKey < keys_)
        counts_.continues += keys_ - hub.myKey;
    keys_ = hub.myKey;
}

void Bot::EndLevel(int level, bool won) {
    auto& perLevel = counts_.perLevel;
    auto count = std::find_if(perLevel.begin(), perLevel.end(),
                              [level](const LevelCount& c) { return c.level == level; });
    if (count == perLevel.end())
        count = perLevel.insert(perLevel.end(), LevelCount{level, 0, 0});
    ++(won ? count->won : count->lost);
    ++ended_;
    builtSinceEnd_ = false;
    Progress();
}

// The map copy the hub built last; the one it replaces lives until the end of its frame.
engine::SceneObject* Bot::CurrentMap(const game::GameManager& hub) const {
    if (!hub.containMap)
        return nullptr;
    for (int i = hub.containMap->childCount() - 1; i >= 0; --i)
        if (engine::SceneObject& map = hub.containMap->GetChild(i); !map.destroyed())
            return &map;
    return nullptr;
}

// --- Screens --------------------------------------------------------------------------------

bool Bot::Screens(const game::GameManager& hub) {
    const engine::SceneObject* machine = hub.slotMachine && !hub.slotMachine->destroyed()
                                             ? &hub.slotMachine->sceneObject()
                                             : nullptr;
    const bool screen = Shown(machine) || Shown(hub.boxSpecialSuit) || Shown(hub.boxSaveMe) ||
                        Shown(hub.boxMessage) || Shown(hub.boxLevelScore) ||
                        Shown(hub.boxGameWin) || Shown(hub.scoreTab) || Shown(hub.buildingTab);
    if (!screen)
        return false;
    // A press held from the run would turn the next tap into a drag.
    if (held_) {
        Release();
        return true;
    }
    if (tapCooldown_ > 0)
        return true;
    // The slot machine's shade lies over the score screen: it is played out first, every
    // spin it offers (waiting for the reels and for the premium ones), then closed.
    if (Shown(machine)) {
        const game::SlotMachineManager& slots = *hub.slotMachine;
        const bool busy = slots.countDoneSlotNow() < 3 || slots.IsCallPending("ChangeSlotSymbols");
        if (slots.canClickNow() && !TapIn(machine, "ClickSpinNormal") &&
            !TapIn(machine, "ClickSpinPremium") && !busy)
            TapIn(machine, "ClickClose");
    } else if (Shown(hub.boxSpecialSuit))
        TapIn(hub.boxSpecialSuit, "CloseSpecialClothes");
    else if (Shown(hub.boxSaveMe)) {
        if (hub.showingAd)
            return true;
        const bool key = hub.myKey > 0 && hub.butKeySaveMe && hub.butKeySaveMe->interactable();
        if (!(key && Tap(*hub.butKeySaveMe)))
            TapIn(hub.boxSaveMe, "CloseSaveMe");
    } else if (Shown(hub.boxMessage)) {
        if (!hub.closeMessage)
            TapIn(hub.boxMessage, "TapCloseMessage");
    } else if (Shown(hub.scoreTab)) {
        TapIn(hub.scoreTab, "ButtonPlay");
    } else if (Shown(hub.buildingTab)) {
        TapIn(hub.buildingTab, "ButtonPlay");
    } else if (Shown(hub.boxLevelScore) && !hub.closeScore) {
        TapIn(hub.boxLevelScore, "TapNextLevel");
    }
    return true;
}

bool Bot::TapIn(const engine::SceneObject* box, const std::string& operation) {
    engine::Button* button = box ? ButtonIn(*box, operation) : nullptr;
    return button && Tap(*button);
}

// A press and a release on the control's centre, as a finger would; nothing when something
// else lies on top of it there.
bool Bot::Tap(engine::Button& button) {
    const engine::UIRoot* uiRoot = UIRootOf(button.sceneObject());
    if (!uiRoot || !button.interactable())
        return false;
    const engine::Vec2 at = uiRoot->PlacementOf(button.sceneObject()).center;
    if (scene_.System<engine::UIInput>().ButtonAt(at) != &button)
        return false;
    input_.QueuePointerDown(at);
    input_.QueuePointerUp(at);
    pointer_ = at;
    tapCooldown_ = kTapCooldownFrames;
    return true;
}

// --- Play -----------------------------------------------------------------------------------

void Bot::Play(const game::GameManager& hub) {
    const game::PlayerManager* hero = hub.myPlayer;
    if (!hero || hero->destroyed())
        return;
    if (hero->isDeath || hero->isGameOver) {
        if (held_)
            Release();
        return;
    }
    if (!hero->isStartGame) {
        // Back on the floor without a touch the hero idles again: lift the finger, then tap.
        if (held_)
            Release();
        else if (tapCooldown_ == 0)
            Press({ScreenOf(hero->transform().position()).x, kPlayY});
        return;
    }
    if (!held_) {
        // Pressed over the hero, the finger's drags carry the hero the same way.
        if (!skill_.Lifted(frame_))
            Press({ScreenOf(hero->transform().position()).x, kPlayY});
        return;
    }
    if (skill_.Slips(frame_)) {
        Release();
        return;
    }
    Steer(*hero);
}

void Bot::Steer(const game::PlayerManager& hero) {
    const engine::Vec3 heroAt = hero.transform().position();
    const std::optional<float> x = skill_.Aim(pilot_.TargetX(hero, map_.get(), Sight()), heroAt.x);
    if (!x)
        return;
    const engine::Vec2 at{ScreenOf({*x, heroAt.y, 0}).x, kPlayY};
    if (std::fabs(at.x - pointer_.x) >= kMinMove)
        MoveTo(at);
}

// What the player can know of the level: all of it for the expert, else what the screen shows.
std::optional<engine::Bounds> Bot::Sight() const {
    if (skill_.traits().seesWholeLevel)
        return std::nullopt;
    const engine::Camera* camera = engine::Camera::Main(scene_);
    return camera ? std::optional(camera->viewBounds()) : std::nullopt;
}

engine::Vec2 Bot::ScreenOf(engine::Vec3 world) const {
    const engine::Camera* camera = engine::Camera::Main(scene_);
    const engine::Vec2 screen = camera ? camera->WorldToScreenPoint(world) : engine::Vec2{};
    const engine::Vec2 size = camera ? camera->pixelSize() : engine::Vec2{};
    return {std::clamp(screen.x, 0.0f, size.x), std::clamp(screen.y, 0.0f, size.y)};
}

void Bot::Press(engine::Vec2 at) {
    input_.QueuePointerDown(at);
    pointer_ = at;
    held_ = true;
    skill_.Pressed();
    tapCooldown_ = kTapCooldownFrames;
}

void Bot::MoveTo(engine::Vec2 at) {
    input_.QueuePointerMove(at);
    pointer_ = at;
}

void Bot::Release() {
    input_.QueuePointerUp(pointer_);
    held_ = false;
}

} // namespace app
