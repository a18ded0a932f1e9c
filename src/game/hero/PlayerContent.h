#pragma once

#include "game/hero/JumpInfo.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class ContentLookup;
struct ObjectDef;

// The hero (PlayerManager), key "player". Rig paths are local to the hero's object; effects
// name templates of game.json; sounds are clip ids.
struct PlayerDef {
    std::map<std::string, std::string> rig;     // rig field to local path
    std::map<std::string, JumpInfo> jumps;      // jump field ("jumpCoin") to its record
    std::vector<std::string> listClothes;       // local paths of clothing parts
    std::map<std::string, std::string> effects; // effect field ("effectEatCoin") to template name
    std::map<std::string, std::vector<std::string>> soundLists; // "audioFinish" to clip ids
    std::string audioSaveMe;                                    // clip id; empty: none
    float sensMove = 2;
    float maxRotate = 80;
    float timeMagnet = 10;
};

// The hero at a root path that a component of `object` names at `below` its "components".
const ObjectDef& HeroAt(const ContentLookup& lookup, const ObjectDef& object,
                        const std::string& below, const std::string& path);

} // namespace game
