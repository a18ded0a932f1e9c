#include "game/flow/HubUi.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/scoring/EffectUpScore.h"
#include "game/scoring/ScoreText.h"

namespace game::hub {

void Show(engine::GameObject* box) {
    if (!box)
        return;
    box->SetActive(true);
    if (auto* animator = box->GetComponent<engine::Animator>())
        animator->Play("Show");
}

void Close(engine::GameObject* box) {
    if (!box || !box->activeSelf())
        return;
    auto* animator = box->GetComponent<engine::Animator>();
    if (!animator || !animator->enabled() || !animator->Play("Hide"))
        box->SetActive(false);
}

void Deactivate(engine::GameObject* object) {
    if (object)
        object->SetActive(false);
}

void PlayState(engine::GameObject* object, const std::string& state) {
    if (!object)
        return;
    if (auto* animator = object->GetComponent<engine::Animator>())
        animator->Play(state);
}

engine::Text* LabelAt(engine::GameObject* box, std::initializer_list<int> path) {
    engine::GameObject* at = box;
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

void Activate(engine::GameObject* object) {
    if (object)
        object->SetActive(true);
}

void CountUp(engine::Text* label, float old, float increase) {
    SetLabel(label, ScoreText(old, true));
    if (auto* effect = label ? label->gameObject().GetComponent<EffectUpScore>() : nullptr)
        effect->StartEffect(old, increase, 0.5f);
    else
        SetLabel(label, ScoreText(old + increase, true));
}

} // namespace game::hub
