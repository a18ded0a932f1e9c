#pragma once

#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {

using ClipLibrary = std::map<std::string, std::shared_ptr<const AnimationClip>>;

// Reads clips from JSON (format in docs/animation.md), strictly: an unknown field, a wrong type,
// a negative length, keys or events out of order or outside the clip, or an unknown property
// throws DataError naming `where`, the JSON path and what was expected. Operation names are not
// checked here: which component will answer them is only known once the clip is bound to an
// object.
class ClipParser {
public:
    // One clip object; paths in errors start at it.
    static AnimationClip ParseClip(const nlohmann::json& json, const std::string& where,
                                   const std::string& name = {});
    // A file of clips: an object of clip name to clip.
    static ClipLibrary ParseClips(const nlohmann::json& json, const std::string& where);
};

} // namespace engine
