#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteId.h"

namespace engine {
class Image;
}

namespace game {

// The sound on/off button. The choice lives only in the saved progress ("AudioGame": 1 sound
// on, anything else off); it takes effect when the button first runs and on every click, by
// setting or lifting the global audio pause for music and effects alike. Every toggle shows the
// saved choice, so one in the pause box and one in the HUD always agree.
class ButtonAudio : public engine::Component {
public:
    engine::SpriteId audioOn;  // the button's picture while sound is on
    engine::SpriteId audioOff; // and while it is off
    engine::Image* myImage = nullptr;

    // Puts what it answers by name into a scene's operations.
    static void RegisterOperations(engine::Operations& ops);

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // Applies the saved setting to the picture and the audio. While the game is paused the
    // audio stays held and the setting applies at the resume.
    void UpdateAudio();
    // The tap handler: saves the other setting (0 or 1), flushes it, applies it.
    void ButAudioClick();

private:
    void ShowSetting(bool on);
};

} // namespace game
