/*
 * Converts between skill levels and their words, both ways through one table, so the two
 * directions cannot disagree.
 */
#include "app/Skill.h"

#include <array>
#include <utility>

namespace app {

namespace {

constexpr std::array<std::pair<Skill, std::string_view>, 3> kNames{
    {{Skill::Expert, "expert"}, {Skill::Casual, "casual"}, {Skill::Novice, "novice"}}};

} // namespace

std::string_view SkillName(Skill skill) {
    for (const auto& [s, name] : kNames)
        if (s == skill)
            return name;
    // Reached only by a value that has no row in the table.
    return "expert";
}

std::optional<Skill> SkillNamed(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (n == name)
            return s;
    return std::nullopt;
}

} // namespace app
