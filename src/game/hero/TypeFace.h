#pragma once

#include <cstdint>
#include <string>

namespace game {

// The hero's expressions; each shows exactly one face object of the hero.
enum class TypeFace : std::int32_t {
    normal = 0,
    lookLeft = 1,
    lookRight = 2,
    lookTop = 3,
    happyA = 4,
    happyB = 5,
    scaredA = 6,
    scaredB = 7,
    scaredC = 8
};

inline constexpr int kFaceCount = 9;

// The face's own name, for the trace; a value outside the nine reads as its number.
inline std::string FaceName(TypeFace face) {
    static constexpr const char* kNames[kFaceCount] = {"normal",  "lookLeft", "lookRight",
                                                       "lookTop", "happyA",   "happyB",
                                                       "scaredA", "scaredB",  "scaredC"};
    const auto value = static_cast<std::int32_t>(face);
    return value >= 0 && value < kFaceCount ? kNames[value] : std::to_string(value);
}

} // namespace game
