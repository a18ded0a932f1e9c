#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayerManager;

// Binds the pointer on the play area to the hero. Each frame it reads the pointer events that
// engine::Input sampled, in the order they came:
//
//   press    TapFirstJump(), then MouseDown(): the first tap starts the run, every press
//            takes the hero's offset from the finger;
//   drag     MoveStay(), once in each frame in which the pressed pointer moved, the press
//            frame included when it moved after the press. A pointer held still sends no
//            drag, so a press held still for a while and released is still a tap;
//   release  MoveUp(): after at most one drag it steps the hero 1 unit toward the pointer.
//
// A press that starts over the user interface (engine::UIInput::pointerOverUI: a button or an
// enabled image) belongs to the interface: none of its press, drags or release reach the hero.
class PlayAreaInput : public engine::Component {
public:
    PlayerManager* myPlayer = nullptr;

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool OverUI() const;
    void Release(bool dragged);

    bool pressing_ = false;
};

} // namespace game
