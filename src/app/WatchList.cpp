/*
 * Holds a set of object patterns, or a flag that overrides them all, and installs it as the
 * scene's filter for watched objects.
 */
#include "app/WatchList.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace app {

std::string WatchList::Problem(const std::string& text) {
    return text == kAll ? std::string() : ObjectPattern::Problem(text);
}

WatchList::WatchList(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (text == kAll)
            all_ = true;
        else
            patterns_.emplace_back(text);
    }
}

bool WatchList::Matches(const engine::SceneObject& object) const {
    return all_ || std::any_of(patterns_.begin(), patterns_.end(),
                               [&](const ObjectPattern& p) { return p.Matches(object); });
}

void WatchList::Install(engine::Scene& scene) const {
    if (empty()) {
        scene.events.WatchObjects(nullptr);
        return;
    }
    // The filter holds its own copy of the list, so this WatchList may be destroyed while the
    // scene still uses it.
    scene.events.WatchObjects(
        [list = *this](const engine::SceneObject& object) { return list.Matches(object); });
}

} // namespace app
