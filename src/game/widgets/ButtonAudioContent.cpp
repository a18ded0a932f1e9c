/*
 * Reads the "buttonAudio" entry, which names two sprites, and builds a ButtonAudio from it. Check
 * demands an image on the same object, because Build looks there for the component the toggle
 * draws on. There is no wiring step, since no other object is referred to. The entry also carries
 * RegisterOperations, through which the click handler can be reached by name.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/engine/ImageContent.h"
#include "game/widgets/ButtonAudio.h"

namespace game {

namespace {

// The sound toggle (ButtonAudio), key "buttonAudio"; it draws on the image of its own object.
struct ButtonAudioDef {
    engine::SpriteId audioOn;
    engine::SpriteId audioOff;
};

ButtonAudioDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"audioOn", "audioOff"});
    return ButtonAudioDef{r.SpriteId(r.Required(json, at, "audioOn"), at / "audioOn"),
                          r.SpriteId(r.Required(json, at, "audioOff"), at / "audioOff")};
}

void Check(const ComponentReader& r, const ObjectDef& object, const ButtonAudioDef&,
           const JsonPointer& at) {
    // ButtonAudio skips a null image silently, so without this check the toggle would work but
    // never show its state.
    if (!object.Has<ImageDef>())
        r.Fail(at, "expected an image on this object (components/image)");
}

void Build(const BuildContext&, const ButtonAudioDef& def, engine::SceneObject& object) {
    auto& toggle = object.AddComponent<ButtonAudio>();
    toggle.audioOn = def.audioOn;
    toggle.audioOff = def.audioOff;
    // Looked up once, here, so the object's image has to be added before this runs.
    toggle.myImage = object.GetComponent<engine::Image>();
}

} // namespace

ComponentEntry ButtonAudioContent() {
    return MakeEntry<ButtonAudioDef>({.key = "buttonAudio",
                                      .spaces = Spaces::Ui,
                                      .read = Read,
                                      .check = Check,
                                      .build = Build,
                                      .operations = &ButtonAudio::RegisterOperations});
}

} // namespace game
