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

engine::Color Add(engine::Color a, engine::Color b, float sign) {
    return {a.r + sign * b.r, a.g + sign * b.g, a.b + sign * b.b, a.a + sign * b.a};
}

} // namespace

void EffectUpScore::RegisterOperations(engine::Operations& ops) {
    ops.Add<EffectUpScore>("SetPlayEffect", &EffectUpScore::SetPlayEffect);
    ops.Add<EffectUpScore>("StopEffect", &EffectUpScore::StopEffect);
}

void EffectUpScore::Start() {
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
    // With no half to spread over there is no pulse: the steps are never applied.
    const float half = static_cast<float>(timeHalfEffect);
    const auto per = [half](float d) { return half > 0 ? d / half : 0.0f; };
    stepColor = {per(colorEffect.r - oldColor.r), per(colorEffect.g - oldColor.g),
                 per(colorEffect.b - oldColor.b), per(colorEffect.a - oldColor.a)};
    stepSize = per(static_cast<float>(addSizeFont));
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
    if (runTime < timeHalfEffect) {
        runTime += 1;
        if (myText) {
            const float sign = runUp ? 1.0f : -1.0f;
            myText->color = Add(myText->color, stepColor, sign);
            myText->fontSize = RoundToInt(static_cast<float>(myText->fontSize) + sign * stepSize);
        }
    } else if (runUp) {
        runUp = false;
        runTime = 0;
    } else {
        StopEffect();
    }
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
