#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ClipPlayer;
class AudioSource;
class Text;
} // namespace engine

namespace game {

// On a money label: after a delay, counts from the old amount to the new one over a fixed
// number of physics steps while the colour swells to a highlight and back and the font grows
// and shrinks.
class EffectUpScore : public engine::Component {
public:
    int timeEffect = 10; // physics steps over which the increase is spread; below 1 counts as 1
    int runTime = 0;
    int timeHalfEffect = 5;
    engine::Color colorEffect{1, 0.92156863f, 0.015686275f, 1};
    int addSizeFont = 5;
    engine::Text* myText = nullptr;
    bool mesEffect = false;
    engine::Color oldColor{1, 1, 1, 1};
    float oldSize = 20;
    float stepScore = 0;
    bool runUp = true;
    float oldScore = 0;
    float scoreNew = 0;
    float scoreRun = 0;
    engine::ClipPlayer* aniEffect = nullptr;
    engine::AudioSource* audioEffect = nullptr;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void Start() override;
    void OnFixedStep() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    void StartEffect(float old, float score, float delayTime);
    void StopEffect();
    void SetPlayEffect();

private:
    int Steps() const { return timeEffect < 1 ? 1 : timeEffect; }
    void TakeRest();
    // The look `level` steps of the half on the way from the rest to the highlight.
    void Pose(int level);

    bool restTaken_ = false;
    void SetText(float value);
};

} // namespace game
