#pragma once

#include "engine/core/Math.h"

namespace engine {
class Input;
class Scene;
} // namespace engine

namespace app {

// What a script plays on: the frames of a game and the input they see. The headless runner and
// the window each have one, so a script plays the same way in both.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;

    virtual engine::Scene& scene() const = 0;
    // Where scripted input goes; it reaches the game at the next frame.
    virtual engine::Input& input() const = 0;
    virtual void RunFrame() = 0;
    virtual long long framesRun() const = 0;
    // Whether the player closed the game: a script stops there.
    virtual bool closed() const = 0;
    // Where a point of the script's 640 x 960 screen lands on this output, so that a script
    // written for the headless screen taps the same controls in a window of any size.
    virtual engine::Vec2 OutputPoint(engine::Vec2 scriptPoint) const = 0;
};

} // namespace app
