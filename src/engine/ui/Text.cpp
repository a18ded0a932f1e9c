#include "engine/ui/Text.h"

#include "engine/core/Scene.h"

namespace engine {

void Text::SetText(std::string value) {
    text = std::move(value);
    if (gameObject().live() && scene().events.listening())
        scene().events.Emit(
            "text",
            {{"object", gameObject().name()}, {"path", gameObject().Path()}, {"text", text}});
}

} // namespace engine
