#pragma once

#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

// Which level this is: the HUD's label always reads the hub's level ("Level 12"), and a banner
// comes in with its "Show" state each time the hero waits for the tap that starts a run (the
// start of a level, and of each try again), and goes out through its "Hide" state at that tap.
// While one of the boxes that take the first tap (a level's message) is shown the banner waits
// for it to close. It sits on an object that stays active, since it switches the banner itself.
// The number is the hub's `levelNow`, as the save, the bot and the level report count levels.
class LevelLabel : public engine::Component {
public:
    engine::Text* hud = nullptr;
    engine::SceneObject* banner = nullptr;
    engine::Text* bannerText = nullptr;
    std::vector<engine::SceneObject*> listBoxes;
    std::string text = "Level {level}"; // "{level}" stands for the number

    // The text with its "{level}" replaced by the number.
    static std::string Format(const std::string& text, long long level);

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

    // The level shown and whether the banner is up, for the runner's dump.
    nlohmann::json DumpState() const;

private:
    bool Waiting() const;

    long long shown_ = -1;
    bool bannerUp_ = false;
};

} // namespace game
