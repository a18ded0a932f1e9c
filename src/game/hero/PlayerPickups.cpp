// The hero's reactions to what it touches, the continue after a loss and the per-frame timers.
#include "game/hero/PlayerManager.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/items/BombFreeze.h"
#include "game/items/MoveItems.h"
#include "game/items/MoveToMagnet.h"
#include "game/scoring/ScoreRules.h"

#include <algorithm>

namespace game {

namespace {

// The level map a pulled coin joins: the copy the hub spawned, or in a scene built by hand the
// container's first child, which the loader makes sure is a map.
engine::SceneObject* CurrentMapOf(const GameManager* hub) {
    if (!hub)
        return nullptr;
    if (engine::SceneObject* map = hub->CurrentMap())
        return map;
    if (hub->containMap && hub->containMap->childCount() > 0)
        return &hub->containMap->GetChild(0);
    return nullptr;
}

constexpr float kEffectLife = 1; // seconds an effect copy stays
constexpr float kDeathTime = 3;  // the dead hero's spin and drop
constexpr float kUndoDeathTime = 0.2f;

// The hub's power-up icons.
constexpr int kIconParachute = 0;
constexpr int kIconMagnet = 1;
constexpr int kIconExtinguisher = 2;

void SetShown(engine::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

engine::Tween Turn(engine::SceneObject* part, float z, float duration) {
    return part ? part->scene().System<engine::Tweens>().LocalRotate(*part, z, duration)
                : engine::Tween{};
}

// A scene without a hub still plays the hero; the hub's part of the reaction is skipped.
GameManager* Hub() {
    return GameManager::instance;
}

bool IsCoin(const std::string& tag) {
    return tag == "Coin" || tag == "Dollar" || tag == "Golden";
}

} // namespace

// --- Contacts -------------------------------------------------------------------------------

void PlayerManager::CheckItems(engine::Collider& col) {
    engine::SceneObject& other = col.sceneObject();
    const std::string tag = other.tag();
    const bool trace = scene().events.listening();
    if (isDeath || isGameOver) {
        if (trace)
            scene().events.Emit("contact",
                                {{"tag", tag}, {"did", "ignored"}, {"object", other.name()}});
        return;
    }
    // Anything but the floor counts, tagged or not: it turns the next landing into a loss.
    if (!collidedAnything && tag != "Floor")
        collidedAnything = true;
    const char* did = DispatchContact(other, tag);
    if (trace)
        scene().events.Emit(
            "contact", {{"tag", tag}, {"did", did ? did : "blocked"}, {"object", other.name()}});
}

// The first tag that matches acts; a power-up in the way leaves the object as it is.
const char* PlayerManager::DispatchContact(engine::SceneObject& other, const std::string& tag) {
    if (tag == "Coin")
        return TakeCoin(other, jumpCoin, ScoreRules::kCoinStreak, effectEatCoin);
    if (tag == "Dollar")
        return TakeCoin(other, jumpDollar, ScoreRules::kDollarStreak, effectEatDollar);
    if (tag == "Golden")
        return TakeCoin(other, jumpDollar, ScoreRules::kDollarStreak, effectEatGolden);
    if (tag == "Spring")
        return usingRocket ? nullptr : TakeSpring(other);
    if (tag == "Parachute")
        return TakeParachute(other);
    if (tag == "Rocket")
        return TakeRocket(other);
    if (tag == "Magnet")
        return TakeMagnet(other);
    if (tag == "Extinguisher")
        return TakeExtinguisher(other);
    const bool riding = usingSpring || usingParachute || usingRocket;
    if (tag == "Rock")
        return riding ? nullptr : HitRock(other);
    if (tag == "Bomb")
        return riding ? nullptr : HitBomb(other);
    if (tag == "LineWin")
        return CrossLine(other);
    if (tag == "Floor") {
        if (collidedAnything)
            return LoseRun() ? "lose" : "nothing";
        // Back down from a start jump that touched nothing: the hero just idles again.
        ResetPlayer();
        return "reset";
    }
    if (tag == "Death")
        return LoseRun() ? "lose" : "nothing";
    return "nothing";
}

const char* PlayerManager::TakeCoin(engine::SceneObject& other, const JumpInfo& jumpInfo,
                                    int streak, engine::SceneObject* effect) {
    Jump(jumpInfo);
    timeEatCoin += streak;
    SetFace(ScoreRules::FaceFor(timeEatCoin));
    timeWaitCoin = 0;
    if (GameManager* hub = Hub()) {
        hub->UpdateBonus(timeEatCoin);
        hub->UpdateScore(other.transform().position());
    }
    SpawnEffect(effect, other);
    other.SetActive(false);
    return "coin";
}

// Every power-up jumps before it sets its flag, so that its own rise is not blocked by it.
const char* PlayerManager::TakeSpring(engine::SceneObject& other) {
    if (usingParachute)
        CloseParachute();
    Jump(jumpSpring);
    usingSpring = true;
    SetFace(TypeFace::normal);
    // The body squashes on the spring and stretches out of it, so the boost reads as the
    // spring's and not as one more coin jump; its burst is the effect's own clip.
    if (auto* pose = bodyLife ? bodyLife->GetComponent<engine::ClipPlayer>() : nullptr;
        pose && pose->HasState("Spring"))
        pose->Play("Spring");
    SpawnEffect(effectEatSpring, other);
    other.SetActive(false);
    TracePowerUp("spring", "taken");
    return "spring";
}

const char* PlayerManager::TakeParachute(engine::SceneObject& other) {
    Jump(jumpCoin);
    SetFace(TypeFace::normal);
    numberParachute += 1;
    SpawnEffect(effectEatParachute, other);
    if (GameManager* hub = Hub())
        hub->ShowItem(kIconParachute);
    other.SetActive(false);
    TracePowerUp("parachute", "taken");
    return "parachute";
}

const char* PlayerManager::TakeRocket(engine::SceneObject& other) {
    EndSpring();
    if (usingParachute)
        CloseParachute();
    SetShown(handNormal, false);
    SetShown(handRocket, true);
    Jump(jumpRocket);
    usingRocket = true;
    SetFace(TypeFace::normal);
    SpawnEffect(effectEatRocket, other);
    other.SetActive(false);
    TracePowerUp("rocket", "taken");
    return "rocket";
}

const char* PlayerManager::TakeMagnet(engine::SceneObject& other) {
    Jump(jumpCoin);
    SetFace(TypeFace::normal);
    usingMagnet = true;
    countTimeMagnet = 0; // a second magnet starts the time over
    SetShown(colliderMagnet, true);
    SpawnEffect(effectEatMagnet, other);
    if (GameManager* hub = Hub())
        hub->ShowItem(kIconMagnet);
    other.SetActive(false);
    TracePowerUp("magnet", "taken");
    return "magnet";
}

const char* PlayerManager::TakeExtinguisher(engine::SceneObject& other) {
    Jump(jumpCoin);
    SetFace(TypeFace::normal);
    usingExtinguisher = true;
    SpawnEffect(effectEatExtinguisher, other);
    if (GameManager* hub = Hub())
        hub->ShowItem(kIconExtinguisher);
    other.SetActive(false);
    TracePowerUp("extinguisher", "taken");
    return "extinguisher";
}

// A rock knocks the hero down once; more rocks on the way down only break.
const char* PlayerManager::HitRock(engine::SceneObject& other) {
    const bool knocked = !usingRock;
    if (knocked) {
        tJump.Kill();
        tFall.Kill();
        usingRock = true;
        SetFallDown(jumpCoin);
    }
    other.SetActive(false);
    SpawnEffect(effectEatRock, other);
    return knocked ? "rock" : "rock-broken";
}

const char* PlayerManager::HitBomb(engine::SceneObject& other) {
    if (!usingExtinguisher) {
        StartDeath(other);
        return "death";
    }
    // Defused, the bomb stays in the level; the extinguisher is kept for the next one.
    if (auto* bomb = other.GetComponent<BombFreeze>())
        bomb->SetFreeze();
    SpawnEffect(effectEatExtinguisher, other);
    Jump(jumpCoin);
    SetFace(TypeFace::normal);
    return "defused";
}

const char* PlayerManager::CrossLine(engine::SceneObject& other) {
    SetGameOver();
    Jump(jumpOverGame);
    SetFace(TypeFace::happyB);
    if (GameManager* hub = Hub())
        hub->ShowGameWin();
    SpawnEffect(effectEatLine, other);
    if (GameManager* hub = Hub())
        hub->HideItem(kIconExtinguisher);
    // A scene with no finish sounds wins in silence rather than replaying an older clip.
    PlayRandom(audioFinish);
    return "win";
}

// --- Power-up endings ----------------------------------------------------------------------

void PlayerManager::EndSpring() {
    usingSpring = false;
}

void PlayerManager::CloseParachute() {
    SetShown(parachute, false);
    usingParachute = false;
}

void PlayerManager::EndRocket() {
    SetShown(handNormal, true);
    SetShown(handRocket, false);
    usingRocket = false;
}

void PlayerManager::SwitchMagnetOff() {
    usingMagnet = false;
    SetShown(colliderMagnet, false);
}

void PlayerManager::EndMagnet() {
    SwitchMagnetOff();
    if (GameManager* hub = Hub())
        hub->HideItem(kIconMagnet);
}

// Jumps before it sets its flag, as every power-up does, so that its own rise goes ahead.
void PlayerManager::OpenParachute() {
    SetShown(parachute, true);
    Jump(jumpParachute);
    usingParachute = true;
    SetFace(TypeFace::lookTop);
}

// --- Death and continue ---------------------------------------------------------------------

void PlayerManager::StartDeath(engine::SceneObject& bomb) {
    SetShown(bodyLife, false);
    SetShown(bodyDeath, true);
    isDeath = true;
    KillAllAni();
    // A plain tween of the angle: the shortest way from 0 to -180 and to 180 would be the same
    // way round, and the half turn must go either way at random.
    const float turn = scene().random.Range(0, 2) == 0 ? 180.0f : -180.0f;
    if (bodyDeath) {
        engine::SceneObject* spun = bodyDeath;
        tDeathRotate = scene().System<engine::Tweens>().Float(
            spun, spun->transform().localRotation(), turn, kDeathTime,
            [spun](float z) { spun->transform().SetLocalRotation(z); });
    }
    const float end = std::max(0.0f, transform().position().y - distanceDown);
    tFall = scene()
                .System<engine::Tweens>()
                .MoveY(sceneObject(), end, kDeathTime)
                .SetEase(engine::Ease::InQuad)
                .OnComplete([this] { LoseRun(); });
    bomb.SetActive(false);
    SpawnEffect(effectEatBomb, bomb);
}

// The hub reports the loss and offers the continue; a scene without a hub just stops there.
bool PlayerManager::LoseRun() {
    if (isGameOver)
        return false;
    SetGameOver();
    if (GameManager* hub = Hub())
        hub->ShowGameLose();
    return true;
}

void PlayerManager::Revive() {
    KillAllAni();
    isDeath = false;
    isGameOver = false;
    SetShown(bodyLife, true);
    SetShown(bodyDeath, false);
    tBodyRotate = Turn(body, 0, kUndoDeathTime);
    tDeathRotate = Turn(bodyDeath, 0, kUndoDeathTime);
}

void PlayerManager::SaveMe() {
    // Only a lost or dying run can be continued; anything else would hand out a free rise.
    if (!isDeath && !isGameOver)
        return;
    nextPoint = 0; // the parachute's rise starts from where the hero lies
    Revive();
    OpenParachute();
    if (myAudio && audioSaveMe) {
        myAudio->SetClip(audioSaveMe);
        myAudio->Play();
    }
    TracePowerUp("parachute", "taken");
}

// --- Magnet ---------------------------------------------------------------------------------

void PlayerManager::CheckMagnet(engine::Collider& col) {
    engine::SceneObject& other = col.sceneObject();
    if (isDeath || isGameOver || !IsCoin(other.tag()) || other.GetComponent<MoveToMagnet>())
        return;
    if (auto* path = other.GetComponent<MoveItems>())
        path->StopMove();
    other.AddComponent<MoveToMagnet>().myMagnet = &sceneObject();
    // Out of any moving parent, into the level map, where it stays put but for the pull.
    GameManager* hub = Hub();
    if (engine::SceneObject* map = CurrentMapOf(hub))
        other.SetParent(map, true);
    if (scene().events.listening())
        scene().events.Emit("contact",
                            {{"tag", other.tag()}, {"did", "pulled"}, {"object", other.name()}});
}

// --- Per-frame timers -----------------------------------------------------------------------

void PlayerManager::Update() {
    const float frameTime = scene().time.frameTime();
    StepStreak(frameTime);
    StepMagnet(frameTime);
}

// The streak is lost after a second of flight without a coin, and again every second after.
void PlayerManager::StepStreak(float frameTime) {
    timeWaitCoin += frameTime;
    if (!ScoreRules::StreakLost(timeWaitCoin, maxTimeWaitCoin, isFlying))
        return;
    timeEatCoin = 0;
    timeWaitCoin = 0;
    if (GameManager* hub = Hub())
        hub->ShowCancelBonus();
    const bool happy = myFaceNow == TypeFace::happyA || myFaceNow == TypeFace::happyB;
    if (happy && !isGameOver)
        SetFace(TypeFace::normal);
}

void PlayerManager::StepMagnet(float frameTime) {
    if (!usingMagnet)
        return;
    countTimeMagnet += frameTime;
    if (countTimeMagnet < timeMagnet)
        return;
    EndMagnet();
    TracePowerUp("magnet", "ended");
    if (!isGameOver && !isDeath)
        Jump(jumpLast);
}

// --- Effects and trace ----------------------------------------------------------------------

void PlayerManager::SpawnEffect(engine::SceneObject* effect, const engine::SceneObject& at) {
    if (!effect)
        return;
    engine::SceneObject& copy = scene().Spawn(*effect, at.transform().position(), 0);
    scene().Destroy(copy, kEffectLife);
    if (scene().events.listening()) {
        const engine::Vec3 p = copy.transform().position();
        scene().events.Emit("effect", {{"name", effect->name()}, {"x", p.x}, {"y", p.y}});
    }
}

void PlayerManager::TracePowerUp(const char* name, const char* state) {
    if (scene().events.listening())
        scene().events.Emit("powerup", {{"name", name}, {"state", state}});
}

void PlayerManager::TraceEnded(std::initializer_list<std::pair<bool, const char*>> inUse) {
    for (const auto& [used, name] : inUse)
        if (used)
            TracePowerUp(name, "ended");
}

} // namespace game
