/*
 * Turns a "buildingElements" entry into a BuildingElements component. Read parses names, paths and
 * prices into a def, and Across follows the paths to check that the objects they lead to have what
 * a purchase uses. Build then adds the component with its name, and Wire resolves the same paths
 * into pointers. Wire uses what it finds without checking again, so a new requirement belongs in
 * Across.
 */
#include "game/meta/BuildingElementsContent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ButtonContent.h"
#include "game/content/engine/ClipPlayerContent.h"
#include "game/content/engine/ImageContent.h"
#include "game/content/engine/TextContent.h"
#include "game/meta/BuildingElements.h"
#include "game/meta/BuildingPaths.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr std::size_t kMostLevels = 100;
// The states BuildingElements plays by name: "Idle" when saved levels load, "Show" on the level
// just bought and "Hide" on the one it replaces. A state renamed there must be renamed here too.
constexpr const char* kDisplayStates[] = {"Idle", "Show", "Hide"};

// The cost may be 0, which makes a free level, but not negative: a purchase subtracts it from the
// balance, so a price below 0 would add money.
ElementsLevelDef ReadLevel(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Object(json, at);
    r.Fields(json, at, {"icon", "display", "cost"});
    return {
        r.Path(r.Required(json, at, "icon"), at / "icon"),
        r.Path(r.Required(json, at, "display"), at / "display"),
        r.FloatIn(r.Required(json, at, "cost"), at / "cost", 0, std::numeric_limits<float>::max())};
}

BuildingElementsDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"nameElement", "listLevel", "effectBuilding", "butUpgrade", "textCost"});
    BuildingElementsDef def;
    // Optional, unlike the other keys. The name completes the key under which the count of bought
    // levels is saved, so changing it in the content detaches the element from its saved progress.
    if (const Json* v = JsonReader::Optional(json, "nameElement"))
        def.nameElement = r.String(*v, at / "nameElement");
    const JsonPointer listAt = at / "listLevel";
    const Json& list = r.Array(r.Required(json, at, "listLevel"), listAt);
    // One level is the least, so an element always has something to sell at count 0.
    if (list.empty() || list.size() > kMostLevels)
        r.Fail(listAt, "expected 1 to " + std::to_string(kMostLevels) + " levels");
    for (std::size_t i = 0; i < list.size(); ++i)
        def.listLevel.push_back(ReadLevel(r, list[i], listAt / i));
    def.effectBuilding = r.Path(r.Required(json, at, "effectBuilding"), at / "effectBuilding");
    def.butUpgrade = r.Path(r.Required(json, at, "butUpgrade"), at / "butUpgrade");
    def.textCost = r.Path(r.Required(json, at, "textCost"), at / "textCost");
    return def;
}

// What the element does to each object, checked before anything is built: a purchase must
// never meet a missing control, label, mark or animation state.
void Across(const ContentLookup& l, const ObjectDef& object, const BuildingElementsDef& def) {
    // Written without the "/components" prefix, which the direct Fail calls below put in front
    // themselves.
    const std::string at = "/buildingElements";
    const ObjectDef& upgrade = BuildingObjectAt(l, object, def.butUpgrade, at + "/butUpgrade");
    const ButtonDef* button = upgrade.Find<ButtonDef>();
    // Having a button is not enough: its operation must be ButtonUpgrade, or a tap would not reach
    // the purchase.
    if (!button || button->op != "ButtonUpgrade")
        ContentLookup::Fail(object, "/components" + at + "/butUpgrade",
                            "expected a button bound to ButtonUpgrade at \"" + def.butUpgrade +
                                "\"");
    if (!BuildingObjectAt(l, object, def.textCost, at + "/textCost").Has<TextDef>())
        ContentLookup::Fail(object, "/components" + at + "/textCost",
                            "expected a text at \"" + def.textCost + "\"");
    // The returned object is not used, as nothing is required of its components: a purchase only
    // switches it off and on.
    BuildingObjectAt(l, object, def.effectBuilding, at + "/effectBuilding");
    for (std::size_t i = 0; i < def.listLevel.size(); ++i) {
        const ElementsLevelDef& level = def.listLevel[i];
        const std::string levelAt = at + "/listLevel/" + std::to_string(i);
        const ObjectDef& icon = BuildingObjectAt(l, object, level.icon, levelAt + "/icon");
        // BuildingElements::ShowIcon disables the image and switches on child 0 when a level is
        // bought, so both the image and at least one child are needed.
        if (!icon.Has<ImageDef>() || icon.children.empty())
            ContentLookup::Fail(object, "/components" + levelAt + "/icon",
                                "expected an image with a child (the bought mark) at \"" +
                                    level.icon + "\"");
        const ObjectDef& display = BuildingObjectAt(l, object, level.display, levelAt + "/display");
        const ClipPlayerDef* clips = display.Find<ClipPlayerDef>();
        // Without a clip player the first state already counts as absent, so a missing player and
        // a missing state end in the same message.
        for (const char* state : kDisplayStates) {
            // std::any_of, not the ranges form: the browser build's C++ library lacks it.
            const bool has =
                clips && std::any_of(clips->states.begin(), clips->states.end(),
                                     [state](const auto& s) { return s.first == state; });
            if (!has)
                ContentLookup::Fail(object, "/components" + levelAt + "/display",
                                    "expected a clip player with the states Idle, Show and "
                                    "Hide at \"" +
                                        level.display + "\"");
        }
    }
}

// Sets only the name. The levels and the pointers wait for Wire, which looks up other objects.
void Build(const BuildContext&, const BuildingElementsDef& def, engine::SceneObject& object) {
    object.AddComponent<BuildingElements>().nameElement = def.nameElement;
}

void Wire(const BuildContext& b, const ObjectDef& object, const BuildingElementsDef& def,
          engine::SceneObject& o) {
    auto& element = *o.GetComponent<BuildingElements>();
    const std::string at = "/buildingElements";
    // Levels are appended in the content's order, which is the order of purchase: with a saved
    // count of 2, entries 0 and 1 are bought and entry 2 is on sale.
    for (const ElementsLevelDef& level : def.listLevel)
        element.listLevel.emplace_back(
            b.Resolve(o, level.icon, object, at + "/listLevel/icon"),
            b.Resolve(o, level.display, object, at + "/listLevel/display"), level.cost);
    element.effectBuilding = b.Resolve(o, def.effectBuilding, object, at + "/effectBuilding");
    // Across has already required a button here and a text below, so the resolved objects are used
    // directly.
    element.butUpgrade =
        b.Resolve(o, def.butUpgrade, object, at + "/butUpgrade")->GetComponent<engine::Button>();
    element.textCost =
        b.Resolve(o, def.textCost, object, at + "/textCost")->GetComponent<engine::Text>();
}

} // namespace

ComponentEntry BuildingElementsContent() {
    return MakeEntry<BuildingElementsDef>({.key = "buildingElements",
                                           .spaces = Spaces::Ui,
                                           .read = Read,
                                           .across = Across,
                                           .build = Build,
                                           .wire = Wire,
                                           .operations = &BuildingElements::RegisterOperations});
}

} // namespace game
