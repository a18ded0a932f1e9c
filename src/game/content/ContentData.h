#pragma once

#include "engine/anim/ClipParser.h"
#include "engine/core/Math.h"
#include "engine/core/Operations.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteId.h"
#include "engine/ui/Text.h"
#include "game/content/WorldDefs.h"
#include "game/flow/TypeGift.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The content folder as read and checked by LoadContent: plain data, nothing of a scene yet.
// Every piece of it keeps where it came from ("ui.json: /objects/3") for the errors that only the
// built scene can reveal.

struct SpriteRendererDef {
    engine::SpriteId sprite;
    int sortingOrder = 0;
    engine::Color color{};
    bool flipX = false;
};

struct ColliderDef {
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    engine::Vec2 size{1, 1}; // box
    float radius = 0.5f;     // circle
    engine::Vec2 offset{};
    bool dynamic = false;
};

struct TextDef {
    std::string text;
    int fontSize = 32;
    engine::Color color{};
    engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter;
};

struct ImageDef {
    engine::SpriteId sprite;
    engine::Color color{};
};

struct ButtonDef {
    std::string op;
    // Path of the object whose component answers the operation; empty: the hub.
    std::string target;
    engine::OpArg arg;
    bool interactable = true;
};

struct ClipPlayerDef {
    // State name to clip name.
    std::vector<std::pair<std::string, std::string>> states;
    std::string defaultState;
};

// The count-up of a money label (game::EffectUpScore); it counts on its own object's text.
struct EffectUpScoreDef {
    int timeEffect = 10;
    engine::Color colorEffect{1, 0.92156863f, 0.015686275f, 1};
    int addSizeFont = 5;
    std::string audioEffect; // clip id of the sound the count plays; empty: none
};

struct CameraDef {
    float orthographicSize = 5;
    bool main = false;
    engine::Color backgroundColor{0, 0, 0, 1};
};

struct AudioSourceDef {
    std::string clip; // empty: none
    bool loop = false;
    bool playOnActivate = false;
    float volume = 1;
};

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
    std::optional<SpriteRendererDef> sprite;
    std::optional<ColliderDef> collider;
    std::optional<TextDef> text;
    std::optional<ImageDef> image;
    std::optional<ButtonDef> button;
    std::optional<ClipPlayerDef> clipPlayer;
    std::optional<EffectUpScoreDef> effectUpScore;
    std::optional<CameraDef> camera;
    std::optional<AudioSourceDef> audioSource;
    std::optional<PlayerDef> player;
    std::optional<PlayAreaInputDef> playAreaInput;
    std::optional<ContactRelayDef> checkItems;
    std::optional<ContactRelayDef> checkMagnet;
    std::optional<ClothesDef> clothes;
    std::optional<CameraManagerDef> cameraManager;
    std::optional<ShadowDef> shadow;
    std::optional<ParallaxDef> parallax;
    std::optional<EnviromentDef> enviroment;
    std::optional<MoveItemsDef> moveItems;
    std::optional<RotateItemsDef> rotateItems;
    std::optional<BombFreezeDef> bombFreeze;
    WidgetsDef widgets; // WidgetDefs.h
    std::vector<ObjectDef> children;
    std::string where; // "file: /path" of its JSON object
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
    std::string where;
};

struct Content {
    std::filesystem::path dir;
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
