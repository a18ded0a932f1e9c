/*
 * Builds the building screen from its "buildingManager" content entry and refuses content the
 * screen could not work with. Read parses the JSON into a definition of paths and swipe
 * thresholds. Across follows the paths through the other objects' definitions, checking button
 * operations, texts and the names that saved counts go by. Build adds the component with its
 * thresholds, and Wire turns the paths into pointers and makes the screen known to the hub. Wire
 * needs the component Build added and uses the targets Across demands without testing them.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ButtonContent.h"
#include "game/content/engine/TextContent.h"
#include "game/flow/GameManager.h"
#include "game/meta/BuildingElementsContent.h"
#include "game/meta/BuildingLocations.h"
#include "game/meta/BuildingLocationsContent.h"
#include "game/meta/BuildingManager.h"
#include "game/meta/BuildingPaths.h"

#include <set>
#include <string>
#include <vector>

namespace game {

namespace {

// Upper limit Read accepts for either swipe threshold; the lower one is 0.
constexpr float kMostSwipe = 100000;

// The building screen (BuildingManager), key "buildingManager", once, on the building tab: the
// hub's myBuilding. Paths are local, or from a root with a leading '/'.
struct BuildingManagerDef {
    // The order counts: it is the paging order, and a location is locked by the entry before it.
    std::vector<std::string> listLocations;
    std::string butNext, butBack, butBuild, butClose, bgTitle;
    std::string textNumPage, textTotalMoney, effectComplete, lockPanel;
    // Build copies both thresholds over the component's own values, so a field left out of the
    // content gets its 50 from here, not from BuildingManager's default.
    float minSwipeDistX = 50;
    float minSwipeDistY = 50;
};

BuildingManagerDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at,
             {"listLocations", "butNext", "butBack", "butBuild", "butClose", "bgTitle",
              "textNumPage", "textTotalMoney", "effectComplete", "lockPanel", "minSwipeDistX",
              "minSwipeDistY"});
    BuildingManagerDef def;
    def.listLocations = r.Paths(r.Required(json, at, "listLocations"), at / "listLocations");
    // The component copes with an empty list, but the screen would have nothing to show or page,
    // so content may not ask for one.
    if (def.listLocations.empty())
        r.Fail(at / "listLocations", "expected at least one location");
    // Reads one required path and places its errors under that path's own key.
    const auto path = [&](const char* key) { return r.Path(r.Required(json, at, key), at / key); };
    def.butNext = path("butNext");
    def.butBack = path("butBack");
    def.butBuild = path("butBuild");
    def.butClose = path("butClose");
    def.bgTitle = path("bgTitle");
    def.textNumPage = path("textNumPage");
    def.textTotalMoney = path("textTotalMoney");
    def.effectComplete = path("effectComplete");
    def.lockPanel = path("lockPanel");
    if (const Json* v = JsonReader::Optional(json, "minSwipeDistX"))
        def.minSwipeDistX = r.FloatIn(*v, at / "minSwipeDistX", 0, kMostSwipe);
    if (const Json* v = JsonReader::Optional(json, "minSwipeDistY"))
        def.minSwipeDistY = r.FloatIn(*v, at / "minSwipeDistY", 0, kMostSwipe);
    return def;
}

// Requires a button at the path whose op is the given name. If butNext pointed at a button bound
// to ButtonBack, the content would fail here instead of giving a screen that pages the wrong way.
void ExpectControl(const ContentLookup& l, const ObjectDef& object, const std::string& path,
                   const char* field, const char* op) {
    const std::string at = std::string("/buildingManager/") + field;
    const ButtonDef* button = BuildingObjectAt(l, object, path, at).Find<ButtonDef>();
    if (!button || button->op != op)
        ContentLookup::Fail(object, "/components" + at,
                            "expected a button bound to " + std::string(op) + " at \"" + path +
                                "\"");
}

// Wire takes the Text component from this object, so an object without a text is refused here.
void ExpectText(const ContentLookup& l, const ObjectDef& object, const std::string& path,
                const char* field) {
    const std::string at = std::string("/buildingManager/") + field;
    if (!BuildingObjectAt(l, object, path, at).Has<TextDef>())
        ContentLookup::Fail(object, "/components" + at, "expected a text at \"" + path + "\"");
}

// Elements of the same name would share one saved count: buying one would buy the other.
void ExpectUniqueNames(const ContentLookup& l, const ObjectDef& object,
                       const BuildingManagerDef& def) {
    // One set serves the whole list, since names must differ between locations as well as within
    // one.
    std::set<std::string> names;
    for (std::size_t i = 0; i < def.listLocations.size(); ++i) {
        const std::string field = "/buildingManager/listLocations/" + std::to_string(i);
        const ObjectDef& location = BuildingObjectAt(l, object, def.listLocations[i], field);
        const auto* locationDef = location.Find<BuildingLocationsDef>();
        if (!locationDef)
            ContentLookup::Fail(object, "/components" + field,
                                "expected a buildingLocations at \"" + def.listLocations[i] + "\"");
        for (const std::string& path : locationDef->listElements) {
            // The path comes from the location's definition, so a local one starts at the
            // location's object, not at the manager's.
            const ObjectDef& element = BuildingObjectAt(l, location, path, "/buildingLocations");
            const auto* elementDef = element.Find<BuildingElementsDef>();
            // insert gives false in second when the name is already in the set, so the second
            // "Barn" is the one reported. A target without the definition is passed over, because
            // the location entry's own Across fails on it.
            if (elementDef && !names.insert(elementDef->nameElement).second)
                ContentLookup::Fail(element, "/components/buildingElements/nameElement",
                                    "another element is named \"" + elementDef->nameElement +
                                        "\": each needs a name of its own, its saved count's");
        }
    }
}

void Across(const ContentLookup& l, const ObjectDef& object, const BuildingManagerDef& def) {
    // This also establishes that every entry of listLocations carries a buildingLocations, which
    // Wire counts on.
    ExpectUniqueNames(l, object, def);
    // The operation names must match those in BuildingManager::RegisterOperations; change the two
    // together.
    ExpectControl(l, object, def.butNext, "butNext", "ButtonNext");
    ExpectControl(l, object, def.butBack, "butBack", "ButtonBack");
    ExpectControl(l, object, def.butBuild, "butBuild", "ButtonBuild");
    ExpectControl(l, object, def.butClose, "butClose", "ButtonClose");
    ExpectText(l, object, def.textNumPage, "textNumPage");
    ExpectText(l, object, def.textTotalMoney, "textTotalMoney");
    // The next three are shown and hidden as plain objects, so it is enough that they exist. The
    // calls are made for their error and the result is dropped.
    BuildingObjectAt(l, object, def.bgTitle, "/buildingManager/bgTitle");
    BuildingObjectAt(l, object, def.effectComplete, "/buildingManager/effectComplete");
    BuildingObjectAt(l, object, def.lockPanel, "/buildingManager/lockPanel");
}

// The pointers stay null and the location list empty until Wire fills them.
void Build(const BuildContext&, const BuildingManagerDef& def, engine::SceneObject& object) {
    auto& manager = object.AddComponent<BuildingManager>();
    manager.minSwipeDistX = def.minSwipeDistX;
    manager.minSwipeDistY = def.minSwipeDistY;
}

void Wire(const BuildContext& b, const ObjectDef& object, const BuildingManagerDef& def,
          engine::SceneObject& o) {
    auto& manager = *o.GetComponent<BuildingManager>();
    // Resolves a path from the screen's own object and hands on the field's place for errors.
    const auto at = [&](const std::string& path, const char* field) {
        return b.Resolve(o, path, object, std::string("/buildingManager/") + field);
    };
    // Appends, so the component's list must still be empty when this runs, or locations would be
    // listed twice.
    for (const std::string& path : def.listLocations)
        manager.listLocations.push_back(
            at(path, "listLocations")->GetComponent<BuildingLocations>());
    manager.butNext = at(def.butNext, "butNext")->GetComponent<engine::Button>();
    manager.butBack = at(def.butBack, "butBack")->GetComponent<engine::Button>();
    // Kept as objects although Across requires buttons there: the manager shows and hides the two
    // controls whole, while butNext and butBack are held as Button components.
    manager.butBuild = at(def.butBuild, "butBuild");
    manager.butClose = at(def.butClose, "butClose");
    manager.bgTitle = at(def.bgTitle, "bgTitle");
    manager.textNumPage = at(def.textNumPage, "textNumPage")->GetComponent<engine::Text>();
    manager.textTotalMoney = at(def.textTotalMoney, "textTotalMoney")->GetComponent<engine::Text>();
    manager.effectComplete = at(def.effectComplete, "effectComplete");
    manager.lockPanel = at(def.lockPanel, "lockPanel");

    // With a hub of another type the screen is wired all the same, just not registered with it.
    auto* hub = dynamic_cast<GameManager*>(&b.hub());
    if (!hub)
        return;
    // The hub calls one building screen; a second would never be told of a purchase.
    if (hub->myBuilding && hub->myBuilding != &manager)
        throw ContentError(object.where +
                           "/components/buildingManager: a second building screen (the hub "
                           "has one already)");
    // Reached when the hub has no screen yet or already holds this very one, so registering the
    // same manager again does not throw.
    hub->myBuilding = &manager;
}

} // namespace

ComponentEntry BuildingManagerContent() {
    return MakeEntry<BuildingManagerDef>({.key = "buildingManager",
                                          .spaces = Spaces::Ui,
                                          .read = Read,
                                          .across = Across,
                                          .build = Build,
                                          .wire = Wire,
                                          .operations = &BuildingManager::RegisterOperations});
}

} // namespace game
