/*
 * Turns the "effectUpScore" entry of a UI object's content into a live EffectUpScore component.
 * Read fills a definition from the JSON, Check looks at the object around it, and Build copies the
 * values onto the new component. EffectUpScoreContent hands these steps to the content system as
 * one entry, together with the operations the component answers to.
 */
#include "game/scoring/EffectUpScoreContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLimits.h"
#include "game/content/engine/TextContent.h"
#include "game/scoring/EffectUpScore.h"

namespace game {

namespace {

constexpr int kMaxCountUpSteps = 100000;

EffectUpScoreDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"timeEffect", "colorEffect", "addSizeFont", "audioEffect"});
    EffectUpScoreDef def;
    // A missing key leaves the default of EffectUpScoreDef, so an entry without keys gives
    // timeEffect 10, addSizeFont 5 and no sound.
    if (const Json* v = JsonReader::Optional(json, "timeEffect"))
        def.timeEffect = r.Int(*v, at / "timeEffect", 1, kMaxCountUpSteps);
    if (const Json* v = JsonReader::Optional(json, "colorEffect"))
        def.colorEffect = r.Color(*v, at / "colorEffect");
    if (const Json* v = JsonReader::Optional(json, "addSizeFont"))
        def.addSizeFont = r.Int(*v, at / "addSizeFont", -kMaxFontSize, kMaxFontSize);
    if (const Json* v = JsonReader::Optional(json, "audioEffect"))
        def.audioEffect = r.AudioClip(*v, at / "audioEffect");
    return def;
}

// The definition goes unused: what counts is the text component beside it on the same object.
void Check(const ComponentReader& r, const ObjectDef& object, const EffectUpScoreDef&,
           const JsonPointer& at) {
    if (!object.Has<TextDef>())
        r.Fail(at, "a count-up writes the text of its own object (expected a text here)");
}

// With an empty audioEffect no AudioSource is added, and the component's own audioEffect pointer
// is left untouched.
void Build(const BuildContext& b, const EffectUpScoreDef& def, engine::SceneObject& object) {
    auto& countUp = object.AddComponent<EffectUpScore>();
    countUp.timeEffect = def.timeEffect;
    countUp.colorEffect = def.colorEffect;
    countUp.addSizeFont = def.addSizeFont;
    // The count's sound plays from a source of its own on the label.
    if (!def.audioEffect.empty())
        countUp.audioEffect = &object.AddComponent<engine::AudioSource>(b.Clip(def.audioEffect));
}

} // namespace

ComponentEntry EffectUpScoreContent() {
    return MakeEntry<EffectUpScoreDef>({.key = "effectUpScore",
                                        .spaces = Spaces::Ui,
                                        .read = Read,
                                        .check = Check,
                                        .build = Build,
                                        .operations = &EffectUpScore::RegisterOperations});
}

} // namespace game
