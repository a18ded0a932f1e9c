#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/hero/JumpInfo.h"
#include "game/hero/TypeFace.h"

#include <nlohmann/json.hpp>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioSource;
class Collider;
class SceneObject;
} // namespace engine

namespace game {

class ClotheManager;

// The hero. It has no velocity: its height moves in a chain of tweens, a rise per jump, an
// apex step that either boosts once more (after a power-up) or falls, and a fall that loses the
// run when it ends in mid-air without a parachute. The player steers it sideways by dragging;
// before the first tap it idles at the bottom, hopping toward the middle or waving.
//
// Kinds of jump are told apart by identity: Jump compares the address it is given with the
// nine jump fields (and with the idle hop's own record, jumpIdleNow).
class PlayerManager : public engine::Component {
public:
    // Body rig.
    engine::SceneObject* bodyLife = nullptr;  // hidden while dead
    engine::SceneObject* bodyDeath = nullptr; // shown only while dead; spins at death
    engine::SceneObject* head = nullptr;
    engine::SceneObject* body = nullptr;
    engine::SceneObject* lFoot = nullptr;
    engine::SceneObject* rFoot = nullptr;
    engine::SceneObject* lHand = nullptr;
    engine::SceneObject* rHand = nullptr;
    engine::SceneObject* hair = nullptr;
    engine::SceneObject* handNormal = nullptr; // exactly one of the two hands is shown
    engine::SceneObject* handRocket = nullptr;
    engine::SceneObject* parachute = nullptr;      // shown exactly while usingParachute
    engine::SceneObject* colliderMagnet = nullptr; // the magnet's pickup zone
    engine::SceneObject* maxLeft = nullptr;        // their world x bounds the drag target
    engine::SceneObject* maxRight = nullptr;
    engine::SceneObject* faceNormal = nullptr;
    engine::SceneObject* faceLookLeft = nullptr;
    engine::SceneObject* faceLookRight = nullptr;
    engine::SceneObject* faceLookTop = nullptr;
    engine::SceneObject* faceHappyA = nullptr;
    engine::SceneObject* faceHappyB = nullptr;
    engine::SceneObject* faceScaredA = nullptr;
    engine::SceneObject* faceScaredB = nullptr;
    engine::SceneObject* faceScaredC = nullptr;

    // Kinds of jump, set in the scene.
    JumpInfo jumpIdle;      // base of the idle hops
    JumpInfo jumpStart;     // the first jump of a run
    JumpInfo jumpCoin;      // coin, parachute, magnet, extinguisher, defused bomb; a rock's fall
    JumpInfo jumpDollar;    // dollar and golden coin
    JumpInfo jumpSpring;    // spring: long squash
    JumpInfo jumpParachute; // a parachute opening and the continue: linear rise
    JumpInfo jumpRocket;    // rocket: linear rise, long squash
    JumpInfo jumpLast;      // the boost at the apex of a power-up's rise
    JumpInfo jumpOverGame;  // the finish line: exponential ease-out, scales back to 1

    // Tuning; distanceDown and maxTimeWaitCoin are not set in the scene.
    float distanceDown = 12; // drop of a fall without a parachute
    float sensMove = 2;      // steering intensity per world unit of target movement
    float maxRotate = 80;    // body lean in degrees at full steering intensity
    float timeMagnet = 10;
    float maxTimeWaitCoin = 1;

    // Run state.
    bool isFlying = false; // set by every jump, idle hops included; cleared by ResetPlayer
    bool isStartGame = false;
    bool isDeath = false;
    bool isGameOver = false;
    float nextPoint = 0; // where the current rise is heading, or where the current fall ends
    bool usingSpring = false;
    bool usingParachute = false;
    bool usingRocket = false;
    bool usingMagnet = false;
    bool usingExtinguisher = false;
    bool usingRock = false;
    int numberParachute = 0;
    float countTimeMagnet = 0;
    int timeEatCoin = 0;
    float timeWaitCoin = 0;
    bool collidedAnything = false;
    TypeFace myFaceNow = TypeFace::normal;
    bool isLookLeft = true; // direction of the next idle hop
    // Shared so that the steps of a hop still hold their own record after the next hop
    // replaces it.
    std::shared_ptr<JumpInfo> jumpIdleNow;

    // Steering state.
    float offsetPoint = 0; // pointer x minus hero x at the press
    float oldPointX = 0;   // drag target of the previous drag event
    int timeStay = 0;      // drag events since the press

    // Effects, sounds and outfits.
    engine::SceneObject* effectEatCoin = nullptr;
    engine::SceneObject* effectEatDollar = nullptr;
    engine::SceneObject* effectEatGolden = nullptr;
    engine::SceneObject* effectEatParachute = nullptr;
    engine::SceneObject* effectEatRocket = nullptr;
    engine::SceneObject* effectEatSpring = nullptr;
    engine::SceneObject* effectEatMagnet = nullptr;
    engine::SceneObject* effectEatExtinguisher = nullptr;
    engine::SceneObject* effectEatBomb = nullptr;
    engine::SceneObject* effectEatRock = nullptr;
    engine::SceneObject* effectEatLine = nullptr;
    engine::AudioSource* myAudio = nullptr;
    std::vector<engine::AudioClipRef> audioStartFalling;
    std::vector<engine::AudioClipRef> audioFalling;
    std::vector<engine::AudioClipRef> audioFinish;
    engine::AudioClipRef audioSaveMe;
    std::vector<ClotheManager*> listClothes;

    // Tween handles.
    engine::Tween tJump; // hero's world y during a rise
    engine::Tween tFall; // hero's world y during a fall
    engine::Tween tMove; // hero's world x
    engine::Tween tHairScale;
    engine::Tween tHairRotate;
    engine::Tween tLHand;
    engine::Tween tRHand;
    engine::Tween tLFoot;
    engine::Tween tRFoot;
    engine::Tween tHeadX;
    engine::Tween tHeadY;
    engine::Tween tBodyX;
    engine::Tween tBodyY;
    engine::Tween tBodyRotate;
    engine::Tween tDeathRotate;

    // Puts the hero's operations in a scene's table for delayed calls by name, input bindings
    // and scripts. Calling it again changes nothing.
    static void RegisterOperations(engine::Operations& ops);

    void OnDestroy() override;
    // A copy points at its own rig and starts with no tween of its own.
    void RemapReferences(const engine::ReferenceMap& map) override;

    // Motion.
    void Jump(const JumpInfo& jumpInfo);
    void SetFallDown(const JumpInfo& jumpInfo);
    void SetGameOver();
    void TapFirstJump();
    void KillAllAni();
    bool IsStartGame() const { return isStartGame; }

    // Steering, bound to the pointer on the play area (PlayAreaInput).
    void MouseDown();
    void MoveStay();
    void MoveUp();
    void MoveLeft(float offset);
    void MoveRight(float offset);

    // Look and idle loop.
    void SetFace(TypeFace typeFace);
    // SetFace for scripts and animation events, whose arguments are integers.
    void SetFaceOp(int typeFace);
    void SetScared();
    void ResetPlayer();
    void RandomJumpIdle();
    void JumpIdle();
    void UpdateClothes(int index);

    // Pickups and hazards (PlayerPickups.cpp): contacts of the hero's trigger and of the
    // magnet's zone, the continue after a loss, and the streak and magnet timers.
    void CheckItems(engine::Collider& col);
    void CheckMagnet(engine::Collider& col);
    void SaveMe();
    void Update() override;

    // Position and flags, for the runner's dump.
    nlohmann::json DumpState() const;

private:
    using JumpRef = std::shared_ptr<const JumpInfo>;

    JumpRef Hold(const JumpInfo& jumpInfo) const;
    // The name of the field that holds the record, or null.
    const char* FieldOf(const JumpInfo& jumpInfo) const;
    const char* KindOf(const JumpInfo& jumpInfo) const;
    bool IsIdleHop(const JumpInfo& jumpInfo) const;

    bool JumpWith(const JumpRef& jumpInfo);
    void SwingArms(const JumpInfo& jumpInfo);
    void Rise(const JumpRef& jumpInfo, float to);
    void ReturnFromSquash();
    void ApexStep(const JumpRef& jumpInfo);
    const char* EndOnePowerUp();
    void FallEndStep(bool canDie);

    bool CanSteer() const;
    std::optional<float> PointerX() const;
    void Lean(float k, float direction);
    void ReturnFromLean();
    void Wave();
    void EndWave();
    void PlayRandom(const std::vector<engine::AudioClipRef>& clips);

    // What a contact did, for the trace: null when the contact was dropped by its condition.
    const char* DispatchContact(engine::SceneObject& other, const std::string& tag);
    const char* TakeCoin(engine::SceneObject& other, const JumpInfo& jumpInfo, int streak,
                         engine::SceneObject* effect);
    const char* TakeSpring(engine::SceneObject& other);
    const char* TakeParachute(engine::SceneObject& other);
    const char* TakeRocket(engine::SceneObject& other);
    const char* TakeMagnet(engine::SceneObject& other);
    const char* TakeExtinguisher(engine::SceneObject& other);
    const char* HitRock(engine::SceneObject& other);
    const char* HitBomb(engine::SceneObject& other);
    const char* CrossLine(engine::SceneObject& other);
    // The run is lost unless it is over already; true when this call lost it.
    bool LoseRun();
    void StartDeath(engine::SceneObject& bomb);
    // The living body back and the dead one's spin undone: the continue and the reset.
    void Revive();

    // Each power-up's ending, written once: its flag and what it changed on the rig. What the
    // trace is told stays with the callers, which end several at once in a fixed order.
    void EndSpring();
    void CloseParachute();
    void EndRocket();
    void SwitchMagnetOff(); // the flag and the pickup zone
    void EndMagnet();       // and the hub's icon
    // A parachute opens and carries the hero up: the rescue of a fall and the continue.
    void OpenParachute();
    void SpawnEffect(engine::SceneObject* effect, const engine::SceneObject& at);
    void TracePowerUp(const char* name, const char* state);
    // "ended" for each power-up still in use when the run stops or resets.
    void TraceEnded(std::initializer_list<std::pair<bool, const char*>> inUse);
    void StepStreak(float frameTime);
    void StepMagnet(float frameTime);

    std::array<engine::SceneObject*, kFaceCount> Faces() const;
    std::array<engine::Tween*, 15> TweenHandles();
    float HeroX() const;
    float HeroY() const;
};

} // namespace game
