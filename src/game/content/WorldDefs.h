#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteId.h"
#include "game/content/WidgetDefs.h"
#include "game/hero/JumpInfo.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// The game's own components of world objects, as read from the content. Paths are kept as
// written and resolved when the scene is built: "local" paths start at the object itself,
// "root" paths name a root object of game.json's world first ("Hero"), waypoints name siblings.

// The hero (PlayerManager).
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

struct PlayAreaInputDef {
    std::string myPlayer; // root path of the hero
    float keySpeed = 600;
};

// A trigger of the hero's tree that hands its contacts to the hero (CheckItems, CheckMagnet).
struct ContactRelayDef {
    std::string myPlayer; // root path of the hero
};

struct ClothesDef {
    std::vector<engine::SpriteId> listClothes; // one per outfit
};

struct CameraManagerDef {
    std::string follower; // root path
    float offsetFlying = 1;
};

struct ShadowDef {
    std::string follower; // root path
    engine::Vec2 range{-2, 2};
};

struct ParallaxDef {
    std::string cam; // root path
    float parallaxEffect = 0;
    std::vector<std::string> listContent; // local paths of the variants
};

struct EnviromentDef {
    std::vector<engine::SpriteId> listEnviroment; // one per theme
    std::vector<std::string> listSpriteRender;    // local paths of sprite objects
};

struct MoveItemsDef {
    struct Waypoint {
        std::string target; // a sibling's name
        float time = 0;
    };
    std::vector<Waypoint> listPath;
    bool isLoop = true;
};

struct RotateItemsDef {
    float time = 1;
};

// A bomb that the extinguisher defuses (BombFreeze).
struct BombFreezeDef {
    engine::SpriteId freeze; // the defused look
    std::string fuse;        // local path of the burning fuse
};

} // namespace game
