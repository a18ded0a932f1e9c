#pragma once

#include <optional>
#include <string_view>

namespace app {

// How well the bot plays: the expert steers at once and exactly with the whole level in view;
// the casual and the novice player react late, miss their aim and lift the finger now and then.
enum class Skill { Expert, Casual, Novice };

// "expert", "casual", "novice": the words of the command line and the summary.
std::string_view SkillName(Skill skill);
std::optional<Skill> SkillNamed(std::string_view name);

} // namespace app
