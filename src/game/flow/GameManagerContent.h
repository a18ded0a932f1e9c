#pragma once

#include "game/content/JsonReader.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class BuildContext;
class ContentLookup;
class GameManager;
struct BuiltScene;

// The hub's content: game.json's "hub" section. The hub is not named among an object's
// components (the builder makes its object), so rather than a component table entry it has
// these steps, which the loader, the checker and the builder call at their points. Its named
// references are the table of HubFields().

// What game.json says of the hub: object paths, template, map and clip names by field.
struct HubDef {
    std::string name = "GameManager";
    std::vector<std::string> listMaps;
    std::vector<std::string> listBGMusic;
    // Field name of GameManager to an object path ("UIRoot/boxMessage"), a template name
    // (effectBonus) or a clip id (audioFinishBuild).
    std::map<std::string, std::string> refs;
    // The world's moving parts, as root paths; empty: none.
    std::string myPlayer;
    std::string myCamera;
    std::vector<std::string> listParallax;
    std::vector<std::string> listEnviroment;
    std::string slotMachine; // the slot machine panel (slotMachine), in the UI
    std::string where;
};

// Reads game.json's "hub" at `at`: known fields only, every reference of HubFields() required.
HubDef ReadHub(const JsonReader& reader, const Json& json, const JsonPointer& at);

// Once every file is read, before the components' own checks across the files: the hub's name
// among the roots, its maps and music, and each reference of HubFields() with what the hub
// expects of the object behind it.
void CheckHubReferences(const ContentLookup& lookup);
// Last among the checks across the files: the world's moving parts that the hub drives.
void CheckHubParts(const ContentLookup& lookup);

// Once every object exists: the maps, the music and the references of HubFields().
void WireHub(const BuildContext& build, const BuiltScene& built);
// Once the world's components are wired: the hero, the camera, the layers and the themes.
void WireHubParts(const BuildContext& build, GameManager& hub);

} // namespace game
