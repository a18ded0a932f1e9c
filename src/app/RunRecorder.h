#pragma once

#include "app/Recorder.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace engine {
class Platform;
} // namespace engine

namespace app {

class HeadlessGame;
class Trace;

// Records a run (headless or in the window) into a recording as it goes: the header from the game
// as it starts (seed, content checksum, screen and saved progress), then at the end of every frame
// its step and the input that reached it from outside the game, and, as the trace reports them, the
// commands of its script and the runner's own notes (until-timeout, softlock). Make it before
// the first frame, and before Invariants::Watch so that the frame which breaks one is recorded.
class RunRecorder {
public:
    // What a run shows the recorder: its scene, input and frame steps come from the platform.
    struct Source {
        engine::Platform& platform;
        Trace& trace;
        std::uint64_t seed;
    };
    RunRecorder(Source source, std::ostream& out, const std::string& contentChecksum);
    RunRecorder(HeadlessGame& game, std::ostream& out, const std::string& contentChecksum);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void End(const std::string& reason) { recorder_.End(reason); }
    bool good() const { return recorder_.good(); }

private:
    void EndOfFrame();

    Source source_;
    Recorder recorder_;
    int watcher_ = 0;
    int hook_ = 0;
    // Events the game queued on engine::Input itself during the last frame (the keys' finger):
    // they come first in the next frame and are made again by the replay's game.
    std::size_t queuedByGame_ = 0;
};

} // namespace app
