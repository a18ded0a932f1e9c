/*
 * Stores the new text in any case, but emits the event only for a live object while the log is
 * listening.
 */
#include "engine/ui/Text.h"

#include "engine/core/Scene.h"

namespace engine {

void Text::SetText(std::string value) {
    text = std::move(value);
    if (sceneObject().live() && scene().events.listening())
        scene().events.Emit(
            "text",
            {{"object", sceneObject().name()}, {"path", sceneObject().Path()}, {"text", text}});
}

} // namespace engine
