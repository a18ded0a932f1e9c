#include "game/widgets/NotSavingNotice.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace game {

void ShowNotSavingNotice(engine::SceneObject& uiRoot) {
    // Last child of the UI root, so drawn over everything else; just below the top edge of the
    // 640 x 960 reference screen.
    engine::SceneObject& notice = uiRoot.scene().CreateObject("textNotSaving", &uiRoot);
    notice.transform().SetLocalPosition({0, 455, 0});
    notice.AddComponent<engine::UIRect>(600.0f, 40.0f);
    auto& text = notice.AddComponent<engine::Text>();
    text.fontSize = 24;
    text.color = {0.85f, 0.1f, 0.1f, 1};
    text.SetText("Progress is not being saved");
}

} // namespace game
