#pragma once

#include "app/BotPilot.h"
#include "app/BotSkill.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Bounds.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Input;
class Scene;
} // namespace engine

namespace game {
class GameManager;
class PlayerManager;
} // namespace game

namespace app {

// The game playing itself as a player would, through the pointer only: before each frame it
// looks at the scene and queues presses, drags and releases on engine::Input, never touching the
// game's state. It closes messages, starts each run with a press on the play area, steers the
// hero toward the pickup its pilot picks while holding the pointer down, continues with a key
// while it has one and gives up otherwise, and taps through the win, score and play-again
// screens by the controls in the hub's boxes. Its skill decides how it sees and drags.
class Bot {
public:
    // A level that neither ends nor offers a choice in 3 minutes at 60 frames a second.
    static constexpr long long kSoftLockFrames = 3LL * 60 * 60;

    // The ends of the levels of one number (the hub's levelNow, from 0).
    struct LevelCount {
        int level = 0;
        int won = 0;
        int lost = 0;
    };

    struct Counts {
        int levelsWon = 0;
        int levelsLost = 0;               // given up at the continue box
        int continues = 0;                // keys spent
        std::vector<LevelCount> perLevel; // in the order the levels were first ended
    };

    // Stops once `levels` levels were won or lost and the game has built the next one.
    Bot(engine::Scene& scene, int levels, BotSkill skill = {});

    // Looks at the scene as the last frame left it and queues the input of the next frame.
    void Step();

    bool done() const { return ended_ >= levels_ && builtSinceEnd_; }
    // More than kSoftLockFrames frames since a level was built, ended or offered a choice.
    bool softLocked() const { return frame_ - progressFrame_ > kSoftLockFrames; }
    const Counts& counts() const { return counts_; }
    const BotSkill& skill() const { return skill_; }

private:
    void Observe(const game::GameManager& hub);
    void Progress() { progressFrame_ = frame_; }
    void EndLevel(int level, bool won);
    // Taps the control that leaves the screen shown; false when no screen holds the game.
    bool Screens(const game::GameManager& hub);
    void Play(const game::GameManager& hub);
    void Steer(const game::PlayerManager& hero);
    std::optional<engine::Bounds> Sight() const;

    bool TapIn(const engine::SceneObject* box, const std::string& operation);
    bool Tap(engine::Button& button);
    void Press(engine::Vec2 at);
    void MoveTo(engine::Vec2 at);
    void Release();
    engine::Vec2 ScreenOf(engine::Vec3 world) const;
    engine::SceneObject* CurrentMap(const game::GameManager& hub) const;

    engine::Scene& scene_;
    engine::Input& input_;
    int levels_;
    Counts counts_;
    BotPilot pilot_;
    BotSkill skill_;

    int ended_ = 0;
    bool builtSinceEnd_ = false;
    long long frame_ = 0; // the frame the scene last ran
    long long progressFrame_ = 0;
    engine::ObjectRef map_;
    bool winShown_ = false;
    bool saveMeShown_ = false;
    bool playAgainShown_ = false;
    int keys_ = -1;

    bool held_ = false;
    engine::Vec2 pointer_{};
    int tapCooldown_ = 0;
};

} // namespace app
