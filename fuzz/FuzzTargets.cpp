/*
 * Holds the fixed table that pairs each target's name with its entry function; pointers and spans
 * into it stay valid for the whole run.
 */
#include "FuzzTargets.h"

#include <array>

namespace fuzz {

namespace {

constexpr std::array kTargets{
    Target{"content", ContentInput},
    Target{"script", ScriptInput},
    Target{"replay", ReplayInput},
};

} // namespace

std::span<const Target> Targets() {
    return kTargets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& target : kTargets)
        if (target.name == name)
            return &target;
    return nullptr;
}

} // namespace fuzz
