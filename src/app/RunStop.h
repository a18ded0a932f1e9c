#pragma once

#include <stdexcept>
#include <string>

namespace app {

// Ends a run at the frame that throws it, from wherever the frame is: a broken invariant or a
// soft-lock stops the script runner, the bot and a replay alike. `reason` goes to the trace's
// end line, `status` is the exit status.
class RunStop : public std::runtime_error {
public:
    RunStop(const std::string& reason, int status, const std::string& what)
        : std::runtime_error(what), reason_(reason), status_(status) {}
    const std::string& reason() const { return reason_; }
    int status() const { return status_; }

private:
    std::string reason_;
    int status_;
};

} // namespace app
