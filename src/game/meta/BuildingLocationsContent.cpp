/*
 * Turns a "buildingLocations" content entry into a BuildingLocations component by way of a plain
 * definition made of paths. Read parses the JSON, Across checks that the paths lead to fitting
 * objects, Build adds an empty component and Wire fills in its pointers. Wire needs Build to have
 * run on the same object, since it uses the component without a test.
 */
#include "game/meta/BuildingLocationsContent.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/meta/BuildingElements.h"
#include "game/meta/BuildingElementsContent.h"
#include "game/meta/BuildingLocations.h"
#include "game/meta/BuildingPaths.h"

namespace game {

namespace {

BuildingLocationsDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"listElements", "panelBuilding"});
    BuildingLocationsDef def;
    // The list may be left out: the location then counts as complete at once and does not lock the
    // one after it.
    if (const Json* v = JsonReader::Optional(json, "listElements"))
        def.listElements = r.Paths(*v, at / "listElements");
    def.panelBuilding = r.Path(r.Required(json, at, "panelBuilding"), at / "panelBuilding");
    return def;
}

void Across(const ContentLookup& l, const ObjectDef& object, const BuildingLocationsDef& def) {
    BuildingObjectAt(l, object, def.panelBuilding, "/buildingLocations/panelBuilding");
    for (std::size_t i = 0; i < def.listElements.size(); ++i) {
        // The index becomes part of the error's place: a bad third path is reported at
        // /components/buildingLocations/listElements/2.
        const std::string field = "/buildingLocations/listElements/" + std::to_string(i);
        if (!BuildingObjectAt(l, object, def.listElements[i], field).Has<BuildingElementsDef>())
            ContentLookup::Fail(object, "/components" + field,
                                "expected a buildingElements at \"" + def.listElements[i] + "\"");
    }
}

void Build(const BuildContext&, const BuildingLocationsDef&, engine::SceneObject& object) {
    object.AddComponent<BuildingLocations>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const BuildingLocationsDef& def,
          engine::SceneObject& o) {
    auto& location = *o.GetComponent<BuildingLocations>();
    location.panelBuilding =
        b.Resolve(o, def.panelBuilding, object, "/buildingLocations/panelBuilding");
    // Appends in content order. Across demands a buildingElements at each of these paths, which is
    // why the resolved object is used directly.
    for (const std::string& path : def.listElements)
        location.listElements.push_back(
            b.Resolve(o, path, object, "/buildingLocations/listElements")
                ->GetComponent<BuildingElements>());
}

} // namespace

ComponentEntry BuildingLocationsContent() {
    return MakeEntry<BuildingLocationsDef>({.key = "buildingLocations",
                                            .spaces = Spaces::Ui,
                                            .read = Read,
                                            .across = Across,
                                            .build = Build,
                                            .wire = Wire});
}

} // namespace game
