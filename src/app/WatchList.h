#pragma once

#include "app/ObjectPattern.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

// The objects of `--watch`: those whose sprites, animation states, own active flag and sounds
// the trace reports. "all" watches every object; no pattern at all, none.
class WatchList {
public:
    static constexpr const char* kAll = "all";

    // What is wrong with one `--watch` value, or empty when nothing is.
    static std::string Problem(const std::string& text);
    // The values must be good ones (Problem is empty); throws std::invalid_argument if not.
    explicit WatchList(const std::vector<std::string>& texts);

    bool empty() const { return !all_ && patterns_.empty(); }
    bool Matches(const engine::SceneObject& object) const;
    // Sets the scene's filter of watched objects to this list (none when it is empty).
    void Install(engine::Scene& scene) const;

private:
    bool all_ = false;
    std::vector<ObjectPattern> patterns_;
};

} // namespace app
