/*
 * Reads the "levelLabel" entry and builds a LevelLabel from it in two steps. Build adds the
 * component and hands over the text, which needs no other object; Wire then resolves the paths of
 * the labels, the banner and the boxes. The three paths are required, while the box list and the
 * text may be left out.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/widgets/LevelLabel.h"

#include <vector>

namespace game {

namespace {

// The level's label and banner (LevelLabel), key "levelLabel".
struct LevelLabelDef {
    std::string hud;                    // local path of the HUD's label
    std::string banner;                 // local path of the banner
    std::string bannerText;             // local path of the banner's label
    std::vector<std::string> listBoxes; // root paths ("UIRoot/boxMessage")
    std::string text = "Level {level}";
};

LevelLabelDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"hud", "banner", "bannerText", "listBoxes", "text"});
    LevelLabelDef def;
    def.hud = r.Path(r.Required(json, at, "hud"), at / "hud");
    def.banner = r.Path(r.Required(json, at, "banner"), at / "banner");
    def.bannerText = r.Path(r.Required(json, at, "bannerText"), at / "bannerText");
    // Left out, the list stays empty and the banner waits on the hero's state alone.
    if (const Json* v = JsonReader::Optional(json, "listBoxes"))
        def.listBoxes = r.Paths(*v, at / "listBoxes");
    // Left out, the text keeps the default of the definition, which already contains "{level}".
    if (const Json* v = JsonReader::Optional(json, "text")) {
        def.text = r.String(*v, at / "text");
        // Without the number the label would not say which level this is.
        if (def.text.find("{level}") == std::string::npos)
            r.Fail(at / "text", "expected \"{level}\" in the text, where the number goes");
    }
    return def;
}

void Build(const BuildContext&, const LevelLabelDef& def, engine::SceneObject& object) {
    object.AddComponent<LevelLabel>().text = def.text;
}

// Resolves a path and returns the text component found there. An object without a text is reported
// under the given field, so a path to the wrong object fails while the content is built instead of
// leaving a label that never changes.
engine::Text* LabelAt(const BuildContext& b, engine::SceneObject& o, const std::string& path,
                      const ObjectDef& object, const std::string& field) {
    engine::SceneObject* target = b.Resolve(o, path, object, field);
    auto* text = target ? target->GetComponent<engine::Text>() : nullptr;
    // A null target is not reported here but returned as a null text, which LevelLabel tests for
    // before each use.
    if (target && !text)
        ComponentReader::FailAt(object, field, "expected a text on \"" + path + "\"");
    return text;
}

void Wire(const BuildContext& b, const ObjectDef& object, const LevelLabelDef& def,
          engine::SceneObject& o) {
    // Relies on Build having added the component, as the result is not tested.
    auto& label = *o.GetComponent<LevelLabel>();
    label.hud = LabelAt(b, o, def.hud, object, "/levelLabel/hud");
    label.banner = b.Resolve(o, def.banner, object, "/levelLabel/banner");
    label.bannerText = LabelAt(b, o, def.bannerText, object, "/levelLabel/bannerText");
    // The boxes are given from the root, hence the added "/": "UIRoot/boxMessage" becomes
    // "/UIRoot/boxMessage". The label and banner paths are local and go in as written.
    for (const std::string& path : def.listBoxes)
        label.listBoxes.push_back(b.Resolve(o, "/" + path, object, "/levelLabel/listBoxes"));
}

} // namespace

ComponentEntry LevelLabelContent() {
    return MakeEntry<LevelLabelDef>(
        {.key = "levelLabel", .spaces = Spaces::Ui, .read = Read, .build = Build, .wire = Wire});
}

} // namespace game
