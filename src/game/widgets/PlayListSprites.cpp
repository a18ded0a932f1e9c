/*
 * Steps an image through a list of sprites by counting updates. Update raises runFrame up to
 * maxFrame and then calls Step, which shows the picture at runIndex and moves the index on.
 */
#include "game/widgets/PlayListSprites.h"

#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void PlayListSprites::RegisterOperations(engine::Operations& ops) {
    ops.Add<PlayListSprites>("ReStart", &PlayListSprites::ReStart);
}

void PlayListSprites::Start() {
    // Looked up before ReStart, since Show draws nothing while myImage is null.
    myImage = sceneObject().GetComponent<engine::Image>();
    ReStart();
}

void PlayListSprites::ReStart() {
    mesPlay = true;
    runIndex = 0;
    runFrame = 0;
    Show(0);
}

void PlayListSprites::Update() {
    if (!mesPlay)
        return;
    // With maxFrame 5, five updates count up to 5 and the sixth resets the count and steps; with 0
    // each update steps.
    if (runFrame < maxFrame) {
        runFrame += 1;
        return;
    }
    runFrame = 0;
    Step();
}

void PlayListSprites::Step() {
    if (runIndex < static_cast<std::int32_t>(listSprite.size())) {
        Show(runIndex);
        runIndex += 1;
        return;
    }
    runIndex = 0;
    if (!isLoop)
        mesPlay = false;
}

// An empty list has no picture to show: the image keeps what it had.
void PlayListSprites::Show(std::int32_t index) {
    if (myImage && index >= 0 && index < static_cast<std::int32_t>(listSprite.size()))
        myImage->SetSprite(listSprite[static_cast<std::size_t>(index)]);
}

void PlayListSprites::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myImage);
}

} // namespace game
