#pragma once

#include "app/Recording.h"

#include <string>

namespace app {

class HeadlessGame;

// Plays a recording's body on a game built from its header (its seed, screen and saved
// progress): each frame with its step and input, the script commands that act between frames
// (click, call, dump) run again, the other commands' lines and the notes written as they were.
// The trace comes out as the recorded run's did, frame for frame.
class Replay {
public:
    Replay(HeadlessGame& game, const Recording& recording) : game_(game), recording_(recording) {}

    // Returns the reason the recorded run ended with, for the trace's end line. A RunStop from a
    // frame (a broken invariant) passes through.
    std::string Play();

private:
    void Frames(const Recording::Entry& entry);
    void Script(const ScriptCommand& command);

    HeadlessGame& game_;
    const Recording& recording_;
};

} // namespace app
