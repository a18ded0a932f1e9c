#pragma once

#include "engine/audio/AudioClip.h"
#include "game/flow/GameManager.h"

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class AudioSource;
class ClipPlayer;
class Button;
class SceneObject;
class Text;
} // namespace engine

namespace game {

// One scene reference of GameManager that game.json binds by name, with what the hub expects
// of the object behind it. GameManagerContent checks the expectations when the content is
// loaded and sets the member when the scene is built.
struct HubField {
    enum class Kind {
        Object,      // an object path
        Template,    // a template name of game.json's "templates"
        Button,      // an object path; its Button
        Text,        // an object path; its Text
        ClipPlayer,  // an object path; its ClipPlayer
        AudioSource, // an object path; its AudioSource
        Clip,        // an audio clip id
    };
    using Member =
        std::variant<engine::SceneObject * GameManager::*, engine::Button * GameManager::*,
                     engine::Text * GameManager::*, engine::ClipPlayer * GameManager::*,
                     engine::AudioSource * GameManager::*, engine::AudioClipRef GameManager::*>;

    const char* name;
    Kind kind;
    Member member;
    // Child index paths that must hold a text label: {0, 1} is child 1 of child 0.
    std::vector<std::vector<int>> labels{};
    // Child index paths whose label must carry a count-up (EffectUpScore); {} is the object.
    std::vector<std::vector<int>> countUps{};
    // Clip player states the object must have; a "Hide" must end by switching the object off.
    std::vector<std::string> states{};
    // Operations the object's tree must offer as controls bound to the hub (for a Button: the
    // operations its own binding may be), so that no box leaves the player without a way on.
    std::vector<std::string> controls{};
    int minChildren = 0;
};

// Every reference of GameManager that exists now, in the order of its declaration. The list
// fields (listMaps, listBGMusic) are read separately.
const std::vector<HubField>& HubFields();

} // namespace game
