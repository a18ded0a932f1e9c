#include "game/scoring/EffectUpScore.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/scoring/ScoreText.h"

#include <cmath>

namespace game {

namespace {

int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
} // halves to even

engine::Color Between(engine::Color from, engine::Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

} // namespace

void EffectUpScore::RegisterOperations(engine::Operations& ops) {
    ops.Add<EffectUpScore>("SetPlayEffect", &EffectUpScore::SetPlayEffect);
    ops.Add<EffectUpScore>("StopEffect", &EffectUpScore::StopEffect);
}

void EffectUpScore::Start() {
    TakeRest();
}

// Once: the pulse goes from the label's own look to the highlight and back. A count asked for
// before the first frame (its box shown in the same call) must not pulse from the defaults.
void EffectUpScore::TakeRest() {
    if (restTaken_)
        return;
    restTaken_ = true;
    timeHalfEffect = Steps() / 2;
    myText = sceneObject().GetComponent<engine::Text>();
    if (myText) {
        oldColor = myText->color;
        oldSize = static_cast<float>(myText->fontSize);
    }
}

void EffectUpScore::StartEffect(float old, float score, float delayTime) {
    CancelCall("SetPlayEffect");
    CallLater("SetPlayEffect", delayTime, [this] { SetPlayEffect(); });
    oldScore = old;
    scoreNew = old + score;
    stepScore = score / static_cast<float>(Steps());
    TakeRest();
    if (aniEffect)
        aniEffect->SetEnabled(false);
    if (audioEffect)
        audioEffect->Stop();
}

void EffectUpScore::SetPlayEffect() {
    scoreRun = 0;
    runTime = 0;
    mesEffect = true;
    runUp = true;
    if (aniEffect)
        aniEffect->SetEnabled(true);
    if (audioEffect)
        audioEffect->Play();
}

void EffectUpScore::OnFixedStep() {
    if (!mesEffect)
        return;
    scoreRun += stepScore;
    SetText(std::nearbyint(oldScore + scoreRun));
    // With no half to spread over there is no pulse: the look is never touched.
    if (runTime < timeHalfEffect) {
        runTime += 1;
        Pose(runUp ? runTime : timeHalfEffect - runTime);
    } else if (runUp) {
        runUp = false;
        runTime = 0;
    } else {
        StopEffect();
    }
}

// From the rest each time rather than step upon step: a font size rounded at every step would
// never grow by less than half a point a step, and the colour never overshoots the highlight.
void EffectUpScore::Pose(int level) {
    if (!myText)
        return;
    const float t = static_cast<float>(level) / static_cast<float>(timeHalfEffect);
    myText->color = Between(oldColor, colorEffect, t);
    myText->fontSize = RoundToInt(oldSize + static_cast<float>(addSizeFont) * t);
}

void EffectUpScore::StopEffect() {
    mesEffect = false;
    SetText(scoreNew);
    if (myText) {
        myText->color = oldColor;
        myText->fontSize = RoundToInt(oldSize);
    }
    if (aniEffect)
        aniEffect->SetEnabled(false);
    if (audioEffect)
        audioEffect->Stop();
}

void EffectUpScore::OnDeactivated() {
    CancelCall("SetPlayEffect");
}

void EffectUpScore::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myText);
    map.Remap(aniEffect);
    map.Remap(audioEffect);
}

void EffectUpScore::SetText(float value) {
    if (myText)
        myText->SetText(ScoreText(value, true));
}

} // namespace game
