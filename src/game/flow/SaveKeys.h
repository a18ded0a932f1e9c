#pragma once

// Every key of the saved progress, in one place.
namespace game::SaveKeys {

inline constexpr const char* LevelNow = "LevelNow";                 // int
inline constexpr const char* MyKey = "MyKey";                       // int
inline constexpr const char* TotalScore = "TotalScore";             // float
inline constexpr const char* OldMap = "OldMap";                     // text, "2;0;4"
inline constexpr const char* IndexClothes = "IndexClothes";         // int, 0..5
inline constexpr const char* ShowGuide = "ShowGuide";               // int, 1 once dismissed
inline constexpr const char* IndexLocationNow = "IndexLocationNow"; // int
inline constexpr const char* Upgraded = "Upgraded";                 // int, + element name
inline constexpr const char* AudioGame = "AudioGame";               // int, 1 = sound on

} // namespace game::SaveKeys
