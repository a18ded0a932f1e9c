#pragma once

#include "engine/platform/sdl/SoundBank.h"
#include "engine/platform/sdl/TextCache.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// How SdlPlatform opens its window and finds its art, sound and font.
// The smallest window, in points: less leaves the game no room to be played.
constexpr int kMinimumWindowWidth = 160;
constexpr int kMinimumWindowHeight = 240;

struct SdlPlatformOptions {
    std::string title;
    // Window size in points: portrait 640 x 960 unless said otherwise.
    int width = 640;
    int height = 960;
    // Shrinks a window taller or wider than the display's usable area to fit, keeping its
    // shape.
    bool fitToDisplay = true;
    bool fullscreen = false;
    bool vsync = true;
    // Seconds of game time each frame runs; 0 runs on the real time elapsed. A fixed step makes
    // a windowed run the same frame for frame as a headless one (scripts, screenshots).
    double fixedStep = 0;
    // False runs frames back to back, neither waiting for the display nor for a timer: a
    // screenshot or a benchmark gets there as fast as the machine allows.
    bool paced = true;
    // Keeps how long each frame's work took (frameTimes()), for a benchmark to read.
    bool keepFrameTimes = false;
    // False plays silent on the recording backend without looking for a device.
    bool sound = true;
    // True lets the lines the system's libraries print themselves while video and sound start
    // (ALSA's, Wayland's) reach standard error; by default they are kept out (QuietStderr).
    bool libraryNoise = false;

    // <art folder>/<sprite id>.svg for every sprite of the catalog.
    std::filesystem::path artDir;
    // <audio folder>/<clip id>.wav or .ogg, where a clip has a recorded sound.
    std::filesystem::path audioDir;
    // Synthesised sounds of the clips without a file.
    SoundBank sounds;

    // Empty: DejaVu Sans from the system (FontLocator), bold if asked.
    std::filesystem::path fontFile;
    bool boldFont = false;
    std::size_t textCacheCapacity = TextCache::kDefaultCapacity;
};

} // namespace engine
