#pragma once

#include "game/hero/PlayerManager.h"

#include <vector>

namespace game {

// The hero's rig objects that the content binds by name: every one is required, since the
// hero shows, hides and moves each of them.
struct RigField {
    const char* name;
    engine::SceneObject* PlayerManager::*member;
};
const std::vector<RigField>& RigFields();

// The nine kinds of jump, all required: a kind left at zero would make its pickup do nothing.
struct JumpField {
    const char* name;
    JumpInfo PlayerManager::*member;
};
const std::vector<JumpField>& JumpFields();

// The eleven effect templates, each optional: a pickup without one spawns nothing.
struct EffectField {
    const char* name;
    engine::SceneObject* PlayerManager::*member;
};
const std::vector<EffectField>& EffectFields();

// The hero's lists of sounds, each optional: an empty list plays nothing.
struct SoundListField {
    const char* name;
    std::vector<engine::AudioClipRef> PlayerManager::*member;
};
const std::vector<SoundListField>& SoundListFields();

} // namespace game
