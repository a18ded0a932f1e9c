#pragma once

#include <filesystem>

namespace engine {

// Finds the UI font on the system: DejaVu Sans (Debian's fonts-dejavu-core). No font ships
// with the game.
class FontLocator {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Debian's file when it is there, else the file fontconfig matches for DejaVu Sans (which
    // may be a stand-in when DejaVu is missing), else an empty path.
    static std::filesystem::path DejaVuSans(bool bold);
};

} // namespace engine
