#pragma once

#include "game/content/ContentData.h"
#include "game/content/ContentError.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {
class SceneObject;
class Scene;
} // namespace engine

namespace game {

class ComponentTable;
class GameManager;

// The game's content: the JSON files of a content folder (assets/data by default; the format is
// in docs/content.md) and the scene built from them.
//
// Start-up, before the first frame:
//   game::Content content = game::LoadContent(dir);   // reads and checks every file
//   scene.System<engine::Prefs>().Attach(store);       // the saved progress the hub wakes on
//   game::BuiltScene built = game::BuildScene(scene, content);
// Both throw game::ContentError, whose message names the file, the JSON path and what was
// expected; the app prints it and exits with status 2. A scene that BuildScene threw on is
// half-built and is to be dropped.

// Reads and checks the folder: syntax, unknown fields, types, ranges, names, every reference
// between the files, the registered operations of controls and clip events, and everything the
// hub expects of the objects it is given. The objects' components, and the operations controls
// and clip events may name, are those of the game's table (GameComponents()).
Content LoadContent(const std::filesystem::path& dir);
// The same with another component table, such as the game's with a component of a test's.
Content LoadContent(const std::filesystem::path& dir,
                    std::shared_ptr<const ComponentTable> components);

// What BuildScene made.
struct BuiltScene {
    GameManager* hub = nullptr;
    engine::SceneObject* uiRoot = nullptr;
    // Templates by name; they never run.
    std::map<std::string, engine::SceneObject*> pieces;
    std::map<std::string, engine::SceneObject*> lines;
    std::map<std::string, engine::SceneObject*> maps;
    std::map<std::string, engine::SceneObject*> templates;
};

// Fills an empty scene: its operations from the content's component table, the sprite catalog
// and the audio clips, the templates (pieces, finish lines, maps, game.json's templates), the
// world objects, the UI under its UI root, and the hub with every reference wired and the
// controls bound. The hub is woken last, so it reads the saved progress already attached; it
// builds the first level at the first frame.
BuiltScene BuildScene(engine::Scene& scene, const Content& content);

} // namespace game
