#pragma once

#include "engine/anim/ClipParser.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteId.h"
#include "game/content/ComponentEntry.h"
#include "game/flow/GameManagerContent.h"
#include "game/flow/TypeGift.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The content folder as read and checked by LoadContent: plain data, nothing of a scene yet.
// Every piece of it keeps where it came from ("ui.json: /objects/3") for the errors that only the
// built scene can reveal.

// One object of a tree: a piece, a map, the UI, the world.
struct ObjectDef {
    std::string name;
    std::string tag = "Untagged";
    engine::Vec3 position{};
    float rotation = 0;
    engine::Vec3 scale{1, 1, 1};
    bool active = true;
    bool traceActive = false;
    std::optional<engine::Vec2> size; // UIRect in reference pixels
    // In the order of the component table: the order they are added to the object.
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    std::string where; // "file: /path" of its JSON object

    // The component whose plain data is a Def, or null when the object has none.
    template <class Def> const Def* Find() const {
        for (const ComponentDef& c : components)
            if (const Def* def = std::any_cast<Def>(&c.value))
                return def;
        return nullptr;
    }
    template <class Def> bool Has() const { return Find<Def>() != nullptr; }
    // Whether a component of that content key ("player") is among the object's.
    bool Has(std::string_view key) const {
        for (const ComponentDef& c : components)
            if (key == c.entry->key)
                return true;
        return false;
    }
};

struct PieceDef {
    std::string name;
    float lenghPieces = 10;
    std::vector<ObjectDef> objects;
    std::string where;
};

struct LineDef {
    std::string name;
    std::vector<ObjectDef> objects;
    std::string where;
};

struct MapDef {
    std::string name;
    std::string mapMessage;
    bool showScore = true;
    TypeGift typeGift = TypeGift::nothing;
    std::string nameGift;
    std::string infoGift;
    engine::SpriteId iconGift;
    std::vector<std::string> listPieces; // piece template names
    std::string lineEnd;                 // finish line template name
    std::vector<ObjectDef> objects;      // a hand-made map's content, or decor
    std::string where;
};

class ComponentTable;

struct Content {
    std::filesystem::path dir;
    // The components the objects were read with; the builder adds and wires them by it.
    std::shared_ptr<const ComponentTable> components;
    std::map<engine::SpriteId, engine::Sprite> sprites;
    std::map<std::string, float> audioClips; // id to length in seconds
    engine::ClipLibrary clips;
    std::vector<PieceDef> pieces;
    std::vector<LineDef> lines;
    std::vector<MapDef> maps;
    ObjectDef uiRoot; // the UI root; its object carries the UIRoot
    int uiRootSortingOrder = 0;
    std::vector<ObjectDef> world;     // live objects at the scene's root
    std::vector<ObjectDef> templates; // other templates, such as the bonus marker
    HubDef hub;
};

} // namespace game
