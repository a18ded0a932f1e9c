#include "game/widgets/ButtonAudio.h"

#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/flow/SaveKeys.h"
#include "game/widgets/GamePause.h"

namespace game {

void ButtonAudio::RegisterOperations(engine::Operations& ops) {
    ops.Add<ButtonAudio>("ButAudioClick", &ButtonAudio::ButAudioClick);
}

void ButtonAudio::Start() {
    UpdateAudio();
}

namespace {

bool SoundOn(const engine::Prefs& prefs) {
    return prefs.GetInt(SaveKeys::AudioGame, 1) == 1;
}

} // namespace

void ButtonAudio::UpdateAudio() {
    const bool on = SoundOn(scene().System<engine::Prefs>());
    ShowSetting(on);
    scene().System<GamePause>().SetAudioPaused(!on);
}

void ButtonAudio::Update() {
    // Another toggle may have changed the setting.
    ShowSetting(SoundOn(scene().System<engine::Prefs>()));
}

void ButtonAudio::ShowSetting(bool on) {
    if (myImage)
        myImage->SetSprite(on ? audioOn : audioOff);
}

void ButtonAudio::ButAudioClick() {
    auto& prefs = scene().System<engine::Prefs>();
    // 0 or 1 only: 1 minus a stray value such as 5 would never turn the sound back on.
    prefs.SetInt(SaveKeys::AudioGame, SoundOn(prefs) ? 0 : 1);
    prefs.Flush();
    UpdateAudio();
}

void ButtonAudio::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myImage);
}

} // namespace game
