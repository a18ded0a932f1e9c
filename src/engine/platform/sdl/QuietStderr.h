#pragma once

namespace engine {

// Keeps what the system's libraries print on standard error by themselves (ALSA's lines when
// there is no sound card, Wayland's when there is no compositor) out of the terminal while it
// lives: they say nothing a player can act on, and the game says what matters in its own words
// once they are done. Does nothing when `quiet` is false, or where standard error cannot be
// put aside; it is put back as it was when this goes.
class QuietStderr {
public:
    explicit QuietStderr(bool quiet);
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    ~QuietStderr();

private:
    int saved_ = -1; // the real standard error while it is put aside
};

} // namespace engine
