#include "game/hero/PlayerManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/hero/ClotheManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

constexpr float kPoseTime = 0.2f;   // feet, lean, hair and the pose reset
constexpr float kSquashTime = 0.1f; // squash of an ordinary rise
constexpr float kScaleEnd = 0.15f;  // back from the squash
constexpr float kDragTime = 0.5f;   // a sideways glide, dragged or tapped
constexpr float kScaredStep = 0.75f;

engine::Tweens& TweensOf(engine::Scene& scene) {
    return scene.System<engine::Tweens>();
}

// Tweens of a rig part; a part the scene left out gets none, and an inert handle chains nothing.
engine::Tween Turn(engine::SceneObject* part, float z, float duration) {
    return part ? TweensOf(part->scene()).LocalRotate(*part, z, duration) : engine::Tween{};
}
engine::Tween StretchX(engine::SceneObject* part, float to, float duration) {
    return part ? TweensOf(part->scene()).ScaleX(*part, to, duration) : engine::Tween{};
}
engine::Tween StretchY(engine::SceneObject* part, float to, float duration) {
    return part ? TweensOf(part->scene()).ScaleY(*part, to, duration) : engine::Tween{};
}

template <class... T> void RemapAll(const engine::ReferenceMap& map, T*&... refs) {
    (map.Remap(refs), ...);
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

} // namespace

void PlayerManager::RegisterOperations(engine::Operations& ops) {
    ops.Add<PlayerManager>("SetGameOver", &PlayerManager::SetGameOver);
    ops.Add<PlayerManager>("TapFirstJump", &PlayerManager::TapFirstJump);
    ops.Add<PlayerManager>("KillAllAni", &PlayerManager::KillAllAni);
    ops.Add<PlayerManager>("MouseDown", &PlayerManager::MouseDown);
    ops.Add<PlayerManager>("MoveStay", &PlayerManager::MoveStay);
    ops.Add<PlayerManager>("MoveUp", &PlayerManager::MoveUp);
    ops.Add<PlayerManager>("MoveLeft", &PlayerManager::MoveLeft);
    ops.Add<PlayerManager>("MoveRight", &PlayerManager::MoveRight);
    ops.Add<PlayerManager>("SetFace", &PlayerManager::SetFaceOp);
    ops.Add<PlayerManager>("SetScared", &PlayerManager::SetScared);
    ops.Add<PlayerManager>("ResetPlayer", &PlayerManager::ResetPlayer);
    ops.Add<PlayerManager>("RandomJumpIdle", &PlayerManager::RandomJumpIdle);
    ops.Add<PlayerManager>("JumpIdle", &PlayerManager::JumpIdle);
    ops.Add<PlayerManager>("UpdateClothes", &PlayerManager::UpdateClothes);
    // The continue is reachable by name for scripts and the runner.
    ops.Add<PlayerManager>("SaveMe", &PlayerManager::SaveMe);
}

// --- Engine hooks ---------------------------------------------------------------------------

// Every completion step calls back into this component; none may outlive it.
void PlayerManager::OnDestroy() {
    for (engine::Tween* handle : TweenHandles())
        handle->Kill();
}

void PlayerManager::RemapReferences(const engine::ReferenceMap& map) {
    RemapAll(map, bodyLife, bodyDeath, head, body, lFoot, rFoot, lHand, rHand, hair, handNormal,
             handRocket, parachute, colliderMagnet, maxLeft, maxRight);
    RemapAll(map, faceNormal, faceLookLeft, faceLookRight, faceLookTop, faceHappyA, faceHappyB,
             faceScaredA, faceScaredB, faceScaredC);
    RemapAll(map, effectEatCoin, effectEatDollar, effectEatGolden, effectEatParachute,
             effectEatRocket, effectEatSpring, effectEatMagnet, effectEatExtinguisher,
             effectEatBomb, effectEatRock, effectEatLine, myAudio);
    for (ClotheManager*& part : listClothes)
        map.Remap(part);
    // The copied handles would steer the original's tweens.
    for (engine::Tween* handle : TweenHandles())
        *handle = {};
    jumpIdleNow.reset();
}

// --- Kinds of jump --------------------------------------------------------------------------

bool PlayerManager::IsIdleHop(const JumpInfo& jumpInfo) const {
    return jumpIdleNow && &jumpInfo == jumpIdleNow.get();
}

const char* PlayerManager::FieldOf(const JumpInfo& jumpInfo) const {
    const std::pair<const JumpInfo*, const char*> kinds[] = {
        {&jumpIdle, "jumpIdle"},     {&jumpStart, "jumpStart"},   {&jumpCoin, "jumpCoin"},
        {&jumpDollar, "jumpDollar"}, {&jumpSpring, "jumpSpring"}, {&jumpParachute, "jumpParachute"},
        {&jumpRocket, "jumpRocket"}, {&jumpLast, "jumpLast"},     {&jumpOverGame, "jumpOverGame"}};
    for (const auto& [field, name] : kinds)
        if (field == &jumpInfo)
            return name;
    return nullptr;
}

const char* PlayerManager::KindOf(const JumpInfo& jumpInfo) const {
    if (const char* field = FieldOf(jumpInfo))
        return field;
    return IsIdleHop(jumpInfo) ? "idle" : "other";
}

// What a completion step keeps of the jump that started it. The nine fields live as long as the
// hero; the idle hop's record is shared so that an old hop's steps still see their own; any
// other record is copied, and the copy, like the original, is none of the kinds.
PlayerManager::JumpRef PlayerManager::Hold(const JumpInfo& jumpInfo) const {
    if (IsIdleHop(jumpInfo))
        return jumpIdleNow;
    if (FieldOf(jumpInfo))
        return JumpRef(JumpRef{}, &jumpInfo);
    return std::make_shared<const JumpInfo>(jumpInfo);
}

// --- Jump, apex and fall --------------------------------------------------------------------

void PlayerManager::Jump(const JumpInfo& jumpInfo) {
    JumpWith(Hold(jumpInfo));
}

bool PlayerManager::JumpWith(const JumpRef& jumpInfo) {
    tFall.Kill();
    tHairScale.Kill();
    CancelCall("SetScared");
    usingRock = false;
    if (myAudio)
        myAudio->Stop();

    const float from = HeroY();
    const float target = from + jumpInfo->distance;
    const bool higher = nextPoint < target;
    if (higher)
        nextPoint = target;

    if (!isFlying) {
        tLFoot = Turn(lFoot, -40, kPoseTime);
        tRFoot = Turn(rFoot, 40, kPoseTime);
    }
    SwingArms(*jumpInfo);

    // A spring, parachute or rocket rise carries on to its own apex: later jumps only raise
    // the height they promise.
    const bool rises = higher && !usingSpring && !usingParachute && !usingRocket;
    if (rises)
        Rise(jumpInfo, target);
    isFlying = true;

    if (scene().events.listening())
        scene().events.Emit(
            "jump",
            {{"kind", KindOf(*jumpInfo)}, {"from", from}, {"target", target}, {"rises", rises}});
    return rises;
}

void PlayerManager::SwingArms(const JumpInfo& jumpInfo) {
    if (isGameOver) {
        tLHand.Kill();
        tRHand.Kill();
        tLHand = Turn(lHand, 50, 1);
        tRHand = Turn(rHand, -50, 1);
        return;
    }
    tHairScale = StretchY(hair, 1, kPoseTime);
    // The swings already under way go on: the later tween wins while both run.
    const float timeMoveHand = jumpInfo.speed * 0.5f;
    tLHand = Turn(lHand, -10, timeMoveHand).OnComplete([this, timeMoveHand] {
        tLHand = Turn(lHand, 50, timeMoveHand);
    });
    tRHand = Turn(rHand, 10, timeMoveHand).OnComplete([this, timeMoveHand] {
        tRHand = Turn(rHand, -50, timeMoveHand);
    });
}

void PlayerManager::Rise(const JumpRef& jumpInfo, float to) {
    tJump.Kill();
    engine::Ease ease = engine::Ease::OutQuad;
    if (jumpInfo.get() == &jumpParachute || jumpInfo.get() == &jumpRocket)
        ease = engine::Ease::Linear;
    else if (jumpInfo.get() == &jumpOverGame)
        ease = engine::Ease::OutExpo;
    tJump = TweensOf(scene())
                .MoveY(sceneObject(), to, jumpInfo->speed)
                .SetEase(ease)
                .OnComplete([this, jumpInfo] { ApexStep(jumpInfo); });

    tHeadX.Kill();
    tHeadY.Kill();
    tBodyX.Kill();
    tBodyY.Kill();
    if (isGameOver) {
        tHeadY = StretchY(head, 1, 1);
        tHeadX = StretchX(head, 1, 1);
        tBodyY = StretchY(body, 1, 1);
        tBodyX = StretchX(body, 1, 1);
        return;
    }
    const bool longSquash = jumpInfo.get() == &jumpSpring || jumpInfo.get() == &jumpRocket;
    const float d = longSquash ? 1.5f * jumpInfo->speed : kSquashTime;
    tHeadY = StretchY(head, 1.25f, d);
    tHeadX = StretchX(head, 0.75f, d);
    tBodyY = StretchY(body, 1.25f, d);
    tBodyX = StretchX(body, 0.75f, d).OnComplete([this] { ReturnFromSquash(); });
}

void PlayerManager::ReturnFromSquash() {
    tHeadY = StretchY(head, 1, kScaleEnd);
    tHeadX = StretchX(head, 1, kScaleEnd);
    tBodyY = StretchY(body, 1, kScaleEnd);
    tBodyX = StretchX(body, 1, kScaleEnd);
}

void PlayerManager::ApexStep(const JumpRef& jumpInfo) {
    const bool trace = scene().events.listening();
    auto emit = [&](const char* decision, const char* ended) {
        if (trace)
            scene().events.Emit(
                "apex", {{"kind", KindOf(*jumpInfo)}, {"decision", decision}, {"ended", ended}});
    };
    if (isGameOver) {
        emit("over", ""); // the hero stays where the rise ended
        return;
    }
    const char* ended = isDeath ? nullptr : EndOnePowerUp();
    if (!ended) {
        emit("fall", "");
        SetFallDown(*jumpInfo);
        return;
    }
    emit("boost", ended);
    const JumpRef last = Hold(jumpLast);
    if (JumpWith(last) || usingSpring || usingParachute || usingRocket)
        return;
    // Jumps taken during the power-up's rise may have promised more height than the boost
    // gives; without a rise the hero would hang there with nothing left to end it, so it
    // climbs to the promised height instead.
    const float from = HeroY();
    if (nextPoint <= from)
        return;
    Rise(last, nextPoint);
    if (trace)
        scene().events.Emit("jump", {{"kind", KindOf(*last)},
                                     {"from", from},
                                     {"target", nextPoint},
                                     {"rises", true},
                                     {"promised", true}});
}

// The first power-up still in use ends; at most one per apex, so each gives its own boost.
const char* PlayerManager::EndOnePowerUp() {
    const char* ended = nullptr;
    if (usingSpring) {
        EndSpring();
        ended = "spring";
    } else if (usingParachute) {
        CloseParachute();
        ended = "parachute";
    } else if (usingRocket) {
        EndRocket();
        ended = "rocket";
    } else if (usingMagnet) {
        EndMagnet();
        ended = "magnet";
    }
    if (ended)
        TracePowerUp(ended, "ended");
    return ended;
}

void PlayerManager::SetFallDown(const JumpInfo& jumpInfo) {
    // An idle hop drops back at once and keeps its shape; a rock knocks the hero down faster.
    const bool idleHop = IsIdleHop(jumpInfo);
    const float d = idleHop ? 0.25f : usingRock ? 1.0f : 2.0f;
    if (!idleHop) {
        tHeadX = StretchX(head, 0.75f, d);
        tBodyX = StretchX(body, 0.75f, d);
    }
    SetScared();
    tLHand = Turn(lHand, 130, 1);
    tRHand = Turn(rHand, -130, 1);
    tHairScale.Kill();
    tHairScale = StretchY(hair, 3, 2);

    const float from = HeroY();
    const float drop = numberParachute < 1 ? distanceDown : 8.0f;
    float end = from - drop;
    // Cut off at the ground, a fall cannot lose by itself: the floor decides.
    const bool canDie = end >= 0;
    end = std::max(end, 0.0f);
    nextPoint = end;
    tFall = TweensOf(scene())
                .MoveY(sceneObject(), end, d)
                .SetEase(engine::Ease::InQuad)
                .OnComplete([this, canDie] { FallEndStep(canDie); });
    if (scene().events.listening())
        scene().events.Emit("fall", {{"from", from}, {"to", end}, {"canDie", canDie}});
}

void PlayerManager::FallEndStep(bool canDie) {
    if (!canDie)
        return;
    if (numberParachute <= 0) {
        LoseRun();
        return;
    }
    numberParachute -= 1;
    OpenParachute();
    TracePowerUp("parachute", "opened");
    if (numberParachute == 0 && GameManager::instance)
        GameManager::instance->HideItem(0);
}

void PlayerManager::SetGameOver() {
    tFall.Kill();
    TraceEnded({{usingSpring, "spring"}, {usingParachute, "parachute"}, {usingRocket, "rocket"}});
    EndSpring();
    if (usingParachute)
        CloseParachute();
    if (usingRocket)
        EndRocket();
    isGameOver = true;
    if (scene().events.listening())
        scene().events.Emit("gameover");
}

void PlayerManager::TapFirstJump() {
    if (isStartGame || isDeath || isGameOver)
        return;
    CancelCall("JumpIdle");
    CancelCall("ResetPlayer");
    CancelCall("RandomJumpIdle");
    isStartGame = true;
    KillAllAni();
    Jump(jumpStart);
}

void PlayerManager::KillAllAni() {
    tMove.Kill();
    tFall.Kill();
    tJump.Kill();
    tHairScale.Kill();
    tHairRotate.Kill();
    tHairRotate = Turn(hair, 0, kPoseTime);
    for (engine::Tween* handle : {&tLHand, &tRHand, &tHeadX, &tHeadY, &tBodyX, &tBodyY, &tLFoot,
                                  &tRFoot, &tBodyRotate, &tDeathRotate})
        handle->Kill();
}

// --- Steering -------------------------------------------------------------------------------

bool PlayerManager::CanSteer() const {
    return isFlying && !isDeath && !isGameOver;
}

// The pointer's world x through the main camera; a scene without one has nothing to point at.
std::optional<float> PlayerManager::PointerX() const {
    const engine::Camera* camera = engine::Camera::Main(scene());
    const auto* input = scene().FindSystem<engine::Input>();
    if (!camera || !input)
        return std::nullopt;
    return camera->ScreenToWorldPoint(input->mousePosition()).x;
}

void PlayerManager::MouseDown() {
    if (!CanSteer())
        return;
    const std::optional<float> pointer = PointerX();
    if (!pointer)
        return;
    offsetPoint = *pointer - HeroX();
    timeStay = 0;
}

void PlayerManager::MoveStay() {
    if (!CanSteer())
        return;
    const std::optional<float> pointer = PointerX();
    if (!pointer)
        return;
    timeStay += 1;
    // The hero keeps the offset it had from the finger at the press.
    float a = *pointer - offsetPoint;
    if (maxLeft && a < maxLeft->transform().position().x)
        a = maxLeft->transform().position().x;
    else if (maxRight && a > maxRight->transform().position().x)
        a = maxRight->transform().position().x;
    tMove = TweensOf(scene()).MoveX(sceneObject(), a, kDragTime);

    const float k = std::min(std::fabs(a - oldPointX) * sensMove, 1.0f);
    oldPointX = a;
    const float x = HeroX();
    if (a > x)
        Lean(k, 1);
    else if (a < x)
        Lean(k, -1);
}

// direction: 1 moving right, -1 moving left. The body leans against the motion, the hair swings
// with it, the more the longer it is stretched.
void PlayerManager::Lean(float k, float direction) {
    tBodyRotate.Kill();
    const float hairScale = hair ? hair->transform().localScale().y : 1.0f;
    tLFoot = Turn(lFoot, -40 - 50 * k, kPoseTime);
    tRFoot = Turn(rFoot, 40 + 50 * k, kPoseTime);
    tHairRotate = Turn(hair, direction * k * 20 * hairScale, kPoseTime);
    tBodyRotate =
        Turn(body, -direction * k * maxRotate, kPoseTime).OnComplete([this] { ReturnFromLean(); });
}

void PlayerManager::ReturnFromLean() {
    Turn(body, 0, kPoseTime);
    tLFoot = Turn(lFoot, -40, kPoseTime);
    tRFoot = Turn(rFoot, 40, kPoseTime);
    tHairRotate = Turn(hair, 0, kPoseTime);
}

void PlayerManager::MoveUp() {
    // After two or more drag events the gesture was a drag, not a tap.
    if (!CanSteer() || timeStay > 1)
        return;
    if (const std::optional<float> pointer = PointerX()) {
        const float x = HeroX();
        if (*pointer < x)
            MoveLeft(0.5f);
        else if (*pointer > x)
            MoveRight(0.5f);
    }
    timeStay = 0;
}

void PlayerManager::MoveLeft(float offset) {
    tMove.Kill();
    tMove = TweensOf(scene()).MoveX(sceneObject(), HeroX() - (offset + 0.5f), kDragTime);
}

void PlayerManager::MoveRight(float offset) {
    tMove.Kill();
    tMove = TweensOf(scene()).MoveX(sceneObject(), HeroX() + (offset + 0.5f), kDragTime);
}

// --- Faces ----------------------------------------------------------------------------------

void PlayerManager::SetFace(TypeFace typeFace) {
    const auto faces = Faces();
    for (engine::SceneObject* face : faces)
        SetShown(face, false);
    const auto index = static_cast<std::int32_t>(typeFace);
    if (index >= 0 && index < kFaceCount)
        SetShown(faces[static_cast<std::size_t>(index)], true);
    myFaceNow = typeFace;
    if (scene().events.listening())
        scene().events.Emit("face", {{"face", FaceName(typeFace)}});
}

void PlayerManager::SetFaceOp(int typeFace) {
    SetFace(static_cast<TypeFace>(typeFace));
}

void PlayerManager::SetScared() {
    // Idle hops before the run, and the dead hero, fall silently.
    const bool sound = isStartGame && bodyLife && bodyLife->IsActiveSelf();
    switch (myFaceNow) {
    case TypeFace::scaredA:
        SetFace(TypeFace::scaredB);
        if (sound)
            PlayRandom(audioFalling);
        break;
    case TypeFace::scaredB:
        SetFace(TypeFace::scaredC);
        break;
    case TypeFace::scaredC:
        break;
    default:
        SetFace(TypeFace::scaredA);
        if (sound)
            PlayRandom(audioStartFalling);
        break;
    }
    CancelCall("SetScared");
    CallLater("SetScared", kScaredStep);
}

void PlayerManager::PlayRandom(const std::vector<engine::AudioClipRef>& clips) {
    if (!myAudio || clips.empty())
        return;
    const int pick = scene().random.Range(0, static_cast<int>(clips.size()));
    myAudio->SetClip(clips[static_cast<std::size_t>(pick)]);
    myAudio->Play();
}

// --- Reset and idle loop --------------------------------------------------------------------

void PlayerManager::ResetPlayer() {
    Revive();
    tHairScale = StretchY(hair, 1, kPoseTime);
    tLHand = Turn(lHand, 0, kPoseTime);
    tRHand = Turn(rHand, 0, kPoseTime);
    tLFoot = Turn(lFoot, 0, kPoseTime);
    tRFoot = Turn(rFoot, 0, kPoseTime);
    tHeadY = StretchY(head, 1, kPoseTime);
    tHeadX = StretchX(head, 1, kPoseTime);
    tBodyY = StretchY(body, 1, kPoseTime);
    tBodyX = StretchX(body, 1, kPoseTime);

    TraceEnded({{usingSpring, "spring"},
                {usingParachute || numberParachute > 0, "parachute"},
                {usingRocket, "rocket"},
                {usingMagnet, "magnet"},
                {usingExtinguisher, "extinguisher"}});
    // Every power-up ends; the trace sees the parts switched off in this order.
    EndSpring();
    CloseParachute();
    numberParachute = 0;
    SwitchMagnetOff();
    countTimeMagnet = 0;
    usingExtinguisher = false;
    usingRock = false;
    EndRocket();

    isFlying = false;
    isStartGame = false;
    collidedAnything = false;
    nextPoint = 0;

    SetFace(TypeFace::normal);
    if (myAudio)
        myAudio->Stop();

    for (const char* call : {"SetScared", "JumpIdle", "ResetPlayer", "RandomJumpIdle"})
        CancelCall(call);
    CallLater("RandomJumpIdle", scene().random.Range(0.25f, 0.5f));
}

void PlayerManager::RandomJumpIdle() {
    if (isStartGame || isFlying || isDeath || isGameOver)
        return;
    engine::Random& random = scene().random;
    if (random.Range(0, 4) == 0) {
        Wave();
        return;
    }
    // Near the edges the hop always leads back toward the middle. The face looks the other way
    // from the hop: lookRight goes with a hop to the left.
    const float x = HeroX();
    bool left = true;
    if (x > 0.75f)
        left = true;
    else if (x < -0.75f)
        left = false;
    else
        left = random.Range(0, 2) == 0;
    SetFace(left ? TypeFace::lookRight : TypeFace::lookLeft);
    isLookLeft = left;
    CancelCall("JumpIdle");
    CallLater("JumpIdle", random.Range(0.0f, 0.25f));
}

void PlayerManager::Wave() {
    SetFace(scene().random.Range(0, 2) == 0 ? TypeFace::happyA : TypeFace::happyB);
    tLHand.Kill();
    tRHand.Kill();
    tLHand = Turn(lHand, 130, kPoseTime);
    tRHand = Turn(rHand, -130, kPoseTime).OnComplete([this] { EndWave(); });
    if (scene().events.listening())
        scene().events.Emit("wave");
    // Without a right arm nothing would end the wave; the loop goes on at the same pace.
    if (!rHand) {
        CancelCall("ResetPlayer");
        CallLater("ResetPlayer", kPoseTime + 0.35f);
    }
}

void PlayerManager::EndWave() {
    CancelCall("ResetPlayer");
    CallLater("ResetPlayer", 0.35f);
}

void PlayerManager::JumpIdle() {
    const float r = scene().random.Range(0.0f, 0.75f);
    // A higher hop takes proportionally longer, at the same average rate; a flat base hop
    // has no rate to keep.
    const float extraTime = jumpIdle.distance > 0 ? r * jumpIdle.speed / jumpIdle.distance : 0;
    jumpIdleNow = std::make_shared<JumpInfo>(jumpIdle.distance + r, jumpIdle.speed + extraTime);
    const bool left = isLookLeft;
    if (scene().events.listening())
        scene().events.Emit("idle-hop", {{"dir", left ? "left" : "right"}, {"x", HeroX()}});
    Jump(*jumpIdleNow);
    if (left)
        MoveLeft(r);
    else
        MoveRight(r);
}

// --- Outfits --------------------------------------------------------------------------------

void PlayerManager::UpdateClothes(int index) {
    engine::Prefs& prefs = scene().System<engine::Prefs>();
    prefs.SetInt(SaveKeys::IndexClothes, index);
    prefs.Flush();
    for (ClotheManager* part : listClothes)
        if (part)
            part->UpdateClothes();
}

// --- State ----------------------------------------------------------------------------------

nlohmann::json PlayerManager::DumpState() const {
    const engine::Vec3 p = transform().position();
    return {{"position", {p.x, p.y, p.z}},
            {"nextPoint", nextPoint},
            {"isFlying", isFlying},
            {"isStartGame", isStartGame},
            {"isDeath", isDeath},
            {"isGameOver", isGameOver},
            {"isLookLeft", isLookLeft},
            {"usingSpring", usingSpring},
            {"usingParachute", usingParachute},
            {"usingRocket", usingRocket},
            {"usingMagnet", usingMagnet},
            {"usingExtinguisher", usingExtinguisher},
            {"usingRock", usingRock},
            {"numberParachute", numberParachute},
            {"countTimeMagnet", countTimeMagnet},
            {"timeEatCoin", timeEatCoin},
            {"timeWaitCoin", timeWaitCoin},
            {"collidedAnything", collidedAnything},
            {"myFaceNow", FaceName(myFaceNow)}};
}

std::array<engine::SceneObject*, kFaceCount> PlayerManager::Faces() const {
    return {faceNormal, faceLookLeft, faceLookRight, faceLookTop, faceHappyA,
            faceHappyB, faceScaredA,  faceScaredB,   faceScaredC};
}

std::array<engine::Tween*, 15> PlayerManager::TweenHandles() {
    return {&tJump,  &tFall,  &tMove,  &tHairScale,  &tHairRotate,
            &tLHand, &tRHand, &tLFoot, &tRFoot,      &tHeadX,
            &tHeadY, &tBodyX, &tBodyY, &tBodyRotate, &tDeathRotate};
}

float PlayerManager::HeroX() const {
    return transform().position().x;
}

float PlayerManager::HeroY() const {
    return transform().position().y;
}

} // namespace game
