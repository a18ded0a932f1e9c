#pragma once

#include <string>

namespace game {

class ContentLookup;
struct ObjectDef;

// How the building screen's content names its objects: a local path below the component's own
// object ("Upgrade/Cost"), or, with a leading '/', a path from a root ("/UIRoot/buildingTab/
// Farm/Site/Barn"), since an element's row in the upgrade panel and its look in the location's
// scene lie in different branches. The object there, or an error at `field` below the object's
// "components".
const ObjectDef& BuildingObjectAt(const ContentLookup& lookup, const ObjectDef& from,
                                  const std::string& path, const std::string& field);

} // namespace game
