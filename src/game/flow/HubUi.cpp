/*
 * Helpers that switch scene objects on and off, start their clip states and fill their labels. A
 * null object or label makes a call do nothing, so the result of LabelAt can go straight into
 * SetLabel or CountUp without a test. Nothing is remembered between calls: what is shown lives in
 * the objects themselves.
 */
#include "game/flow/HubUi.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/scoring/EffectUpScore.h"
#include "game/scoring/ScoreText.h"

namespace game::hub {

void Show(engine::SceneObject* box) {
    if (!box)
        return;
    box->SetActive(true);
    if (auto* clipPlayer = box->GetComponent<engine::ClipPlayer>())
        clipPlayer->Play("Show");
}

void Close(engine::SceneObject* box) {
    if (!box || !box->IsActiveSelf())
        return;
    auto* clipPlayer = box->GetComponent<engine::ClipPlayer>();
    // Tested from left to right, so "Hide" is tried only on an enabled player. When Play returns
    // false no clip will end and switch the box off, so it is done here.
    if (!clipPlayer || !clipPlayer->enabled() || !clipPlayer->Play("Hide"))
        box->SetActive(false);
}

void Deactivate(engine::SceneObject* object) {
    if (object)
        object->SetActive(false);
}

void PlayState(engine::SceneObject* object, const std::string& state) {
    if (!object)
        return;
    if (auto* clipPlayer = object->GetComponent<engine::ClipPlayer>())
        clipPlayer->Play(state);
}

engine::Text* LabelAt(engine::SceneObject* box, std::initializer_list<int> path) {
    engine::SceneObject* at = box;
    // The path {1, 0} takes the second child and then that one's first child; an empty path looks
    // for the label on box itself.
    for (int index : path) {
        if (!at || index >= at->childCount())
            return nullptr;
        at = &at->GetChild(index);
    }
    return at ? at->GetComponent<engine::Text>() : nullptr;
}

void SetLabel(engine::Text* label, std::string text) {
    if (label)
        label->SetText(std::move(text));
}

void Activate(engine::SceneObject* object) {
    if (object)
        object->SetActive(true);
}

void CountUp(engine::Text* label, float old, float increase) {
    // The old amount is shown first, so the label is right until the count begins. Without the
    // effect, 20 with an increase of 5 ends at 25 at once.
    SetLabel(label, ScoreText(old, true));
    if (auto* effect = label ? label->sceneObject().GetComponent<EffectUpScore>() : nullptr)
        effect->StartEffect(old, increase, 0.5f);
    else
        SetLabel(label, ScoreText(old + increase, true));
}

} // namespace game::hub
