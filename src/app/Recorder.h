#pragma once

#include "app/Recording.h"

#include "engine/input/InputEvent.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace app {

// Writes a recording (docs/runner.md) as the run goes. The window and the headless runner both
// feed it: the time step and the input events of each frame, as the frame applied them. Frames
// without input are written as one count.
class Recorder {
public:
    // Writes the header at once.
    Recorder(std::ostream& out, const Recording::Header& header);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void Frame(double step, const std::vector<engine::InputEvent>& events);
    // A command of the run's script, as it starts.
    void Script(int line, const std::string& command);
    // A trace line of the runner's own, for the replay to write again.
    void Note(const std::string& event, const nlohmann::json& fields);
    // The last line; nothing may be recorded after it.
    void End(const std::string& reason);

    long long frames() const { return frames_; }
    // False once a line could not be written.
    bool good() const { return out_.good(); }

private:
    void WriteIdle();

    std::ostream& out_;
    double step_ = 0;
    long long idle_ = 0;
    long long frames_ = 0;
    bool ended_ = false;
};

} // namespace app
