/*
 * Both helpers go through the virtual scene(), so every derived context gets them without writing
 * its own.
 */
#include "game/content/BuildContext.h"

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"

namespace game {

engine::Operations& BuildContext::operations() const {
    return scene().operations();
}

engine::AudioClipRef BuildContext::Clip(const std::string& id) const {
    return scene().System<engine::Audio>().FindClip(id);
}

} // namespace game
