#pragma once

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/PixelImage.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class AudioBackend;
class Scene;
class SdlInput;
class SdlRenderer;
class SdlAudioBackend;
class SpriteAtlas;

// Runs a scene in a window: the windowed twin of HeadlessPlatform. It opens a resizable
// portrait window (high-DPI aware), draws every frame with SdlRenderer, plays sound through
// SdlAudioBackend (or, without an audio device, silently on the recording HeadlessAudio,
// with a warning on the log), and feeds SDL's mouse, touch, keyboard and game controller events
// to engine::Input.
//
// Like every Platform it sets the scene up when made: Input first, then the Screen (the
// output's size in pixels, kept up to date as the window changes), then the audio backend.
//
// Frames run on the real time elapsed since the last one (or on a fixed step, when asked) and
// are paced to the scene's target frame rate (60 when unset) by vsync or, where vsync does not
// pace at that rate, by a timer (or not at all, when asked).
// F11 toggles fullscreen (and reaches the game as a key, like any other).
class SdlPlatform : public Platform {
public:
    // Throws std::runtime_error when no window or renderer can be made.
    explicit SdlPlatform(Scene& scene, SdlPlatformOptions options = {});
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform();

    // Events (input for the frame, quit, focus, resizes), then the real time elapsed since the
    // last frame (a period of the target rate for the first), or the fixed step.
    double BeginFrame() override;
    // Draws the scene as it is now and presents it.
    void Present() override;
    // Keeps the frame's work time when asked, then paces.
    void EndFrame() override;
    // The scene's audio backend as installed: SdlAudioBackend, or HeadlessAudio when silent.
    AudioBackend& audio() const override { return *audio_; }
    int screenWidth() const override { return outputWidth_; }
    int screenHeight() const override { return outputHeight_; }
    double Now() const override;
    double fixedStep() const override { return fixedStep_; }
    bool quitRequested() const override { return quit_; }

    bool silent() const { return silent_; }

    // Handles the events waiting: input for the next frame, quit, focus, resizes.
    void PumpEvents();
    // Draws the scene into the back buffer without presenting it: only what changed since the
    // last frame drawn, when the frame is drawn in software into the window's own pixels.
    void DrawFrame();
    // How ReadPixels draws the frame first: all of it, or only what changed, as a frame on
    // screen would be (the two give the same pixels).
    enum class Compose { Whole, Changes };
    // The frame as drawn now (drawn again first, since presenting leaves the back buffer
    // undefined).
    PixelImage ReadPixels(Compose compose = Compose::Whole);
    // Writes the frame as drawn now as a PNG; false, with the reason in error, on failure.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);
    // Queues the art of the scene as it is now (what the first frame shows) to the art threads
    // rather than at the first frame drawn: call it once the content is loaded. The rest of the
    // catalog's art, and every UI image, is queued once the first frame is on screen.
    void PreloadArt();

    void RequestQuit() { quit_ = true; }

    // Whether the window has the keyboard focus; the listener hears every change (the game
    // pauses when it loses it).
    bool focused() const { return focused_; }
    void SetFocusListener(std::function<void(bool focused)> listener) {
        focusListener_ = std::move(listener);
    }

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);

    // Seconds each frame took from its events to its present, pacing left out; filled only
    // with options.keepFrameTimes.
    const std::vector<double>& frameTimes() const { return frameTimes_; }
    // When the first frame reached the screen (wall clock, to compare with a process's start).
    std::optional<std::chrono::system_clock::time_point> firstPresent() const {
        return firstPresent_;
    }

    SpriteAtlas& atlas() const { return *atlas_; }
    TextCache& text() const { return *text_; }
    SdlRenderer& renderer() const { return *drawer_; }
    const FramePacer& pacer() const { return pacer_; }
    SDL_Window* window() const { return window_; }

private:
    void OpenWindow(const SdlPlatformOptions& options);
    void OpenRenderer(const SdlPlatformOptions& options);
    void InstallAudio(SdlPlatformOptions& options);
    void SyncOutput();
    void SetFocused(bool focused);
    void ChooseVsync();
    void Pace();
    void Close();
    void PreloadRestOfArt();

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SpriteAtlas> atlas_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SdlRenderer> drawer_;
    std::unique_ptr<SdlInput> input_;
    AudioBackend* audio_ = nullptr;
    SdlAudioBackend* mixer_ = nullptr; // audio_ when it is the real device's, for its Poll()
    bool silent_ = false;
    bool rendererVsync_ = false;
    bool softwareFrames_ = false; // SDL draws the frame in software, into the window surface
    int vsyncRate_ = 0;           // the target rate the vsync choice was made for
    FramePacer pacer_;
    bool presented_ = true;       // whether the last frame showed anything new
    std::vector<SDL_Rect> shown_; // the rects of a frame shown in part
    std::function<void(bool)> focusListener_;
    double lastFrame_ = -1;
    double frameStart_ = 0;
    double fixedStep_ = 0;
    bool paced_ = true;
    bool keepFrameTimes_ = false;
    std::vector<double> frameTimes_;
    std::optional<std::chrono::system_clock::time_point> firstPresent_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    bool quit_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool artLoaded_ = false;
    bool restOfArtQueued_ = true;
};

} // namespace engine
