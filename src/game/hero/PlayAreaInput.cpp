#include "game/hero/PlayAreaInput.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIInput.h"
#include "game/hero/PlayerManager.h"

namespace game {

void PlayAreaInput::Update() {
    const auto* input = scene().FindSystem<engine::Input>();
    if (!input || !myPlayer)
        return;
    using Type = engine::InputEvent::Type;
    bool dragged = false;
    for (const engine::InputEvent& e : input->frameEvents()) {
        if (e.type == Type::PointerDown) {
            pressing_ = !OverUI();
            dragged = false;
            if (pressing_) {
                myPlayer->TapFirstJump();
                myPlayer->MouseDown();
            }
        } else if (e.type == Type::PointerMove) {
            dragged = dragged || pressing_;
        } else if (e.type == Type::PointerUp) {
            Release(dragged);
            dragged = false;
        }
    }
    if (dragged)
        myPlayer->MoveStay();
}

// The drag of the release's own frame comes first, so a quick flick still counts its move.
void PlayAreaInput::Release(bool dragged) {
    if (!pressing_)
        return;
    pressing_ = false;
    if (dragged)
        myPlayer->MoveStay();
    myPlayer->MoveUp();
}

bool PlayAreaInput::OverUI() const {
    const auto* ui = scene().FindSystem<engine::UIInput>();
    return ui && ui->pointerOverUI();
}

void PlayAreaInput::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myPlayer);
    pressing_ = false;
}

} // namespace game
