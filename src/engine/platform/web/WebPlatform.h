#pragma once

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SoundBank.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class SdlAudioBackend;
class SdlInput;
class SdlRenderer;
class SpriteAtlas;
class TextCache;

// How WebPlatform finds its art, sound and font in the page's packed files.
struct WebPlatformOptions {
    // <art folder>/<sprite id>.svg; the page decodes every SVG of it before the first frame
    // (web/pre.js), and the browser rasterises them (WebSvg).
    std::filesystem::path artDir;
    std::filesystem::path fontFile;
    SoundBank sounds;
    bool sound = true;
    // Seconds every frame runs (a script's 1/60 s, for a run the same as a headless one); 0
    // runs on the time between animation frames.
    double fixedStep = 0;
    // Keeps how long each frame's work took (frameTimes()), for the benchmark to read.
    bool keepFrameTimes = false;
};

// Runs a scene in a browser page, built with emscripten: the browser twin of SdlPlatform. It
// reuses the SDL backend's parts on SDL2's own browser support: SDL's renderer on the page's
// canvas (WebGL) drawn by SdlRenderer from SpriteAtlas and TextCache, SdlInput for touch, mouse
// and keys, SdlAudioBackend through SDL's Web Audio output. What differs is what a page
// decides:
//
// - Frames are driven by the browser's animation callback (RunInBrowser), each one the shared
//   Platform::RunFrame; nothing paces or waits, the browser does.
// - The output is the canvas at the device's pixel ratio, sized each frame to what the page's
//   layout asks for (web/shell.js: the whole viewport in portrait, a centred portrait column
//   in landscape).
// - A hidden page tells the visibility listener (the app pauses the game) and silences the
//   sound; the frames stop with it, as the browser stops animation callbacks.
//
// Like every Platform it sets the scene up when made: Input first, then the Screen, then the
// audio backend.
class WebPlatform : public Platform {
public:
    // Throws std::runtime_error when the canvas gives no renderer.
    WebPlatform(Scene& scene, WebPlatformOptions options);
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;
    ~WebPlatform();

    double BeginFrame() override;
    void Present() override;
    void EndFrame() override;
    AudioBackend& audio() const override { return *audio_; }
    int screenWidth() const override { return outputWidth_; }
    int screenHeight() const override { return outputHeight_; }
    double Now() const override;
    double fixedStep() const override { return fixedStep_; }
    // A page is never closed from inside.
    bool quitRequested() const override { return false; }

    // Hands the frames to the browser: from now on each animation callback runs one frame,
    // then calls `afterFrame`. Returns at once; the platform must live as long as the page.
    void RunInBrowser(std::function<void()> afterFrame = {});
    // Queues the catalog's art now (as SdlPlatform::PreloadArt), to be made across frames.
    void PreloadArt();
    // Whether the page is shown; the listener hears every change.
    bool visible() const { return visible_; }
    void SetVisibilityListener(std::function<void(bool visible)> listener) {
        visibilityListener_ = std::move(listener);
    }
    // Seconds each frame took from its events to its present, with options.keepFrameTimes:
    // at least the last kKeptFrameTimes frames'.
    static constexpr std::size_t kKeptFrameTimes = 3600;
    const std::vector<double>& frameTimes() const { return frameTimes_; }
    bool silent() const { return silent_; }

    // Called by the page's visibility callback.
    void SetVisible(bool visible);

private:
    void SyncOutput();
    void InstallAudio(WebPlatformOptions& options);
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<SpriteAtlas> atlas_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SdlRenderer> drawer_;
    std::unique_ptr<SdlInput> input_;
    AudioBackend* audio_ = nullptr;
    SdlAudioBackend* mixer_ = nullptr;
    bool silent_ = false;
    std::function<void(bool)> visibilityListener_;
    std::function<void()> afterFrame_;
    double fixedStep_ = 0;
    double lastFrame_ = -1;
    double frameStart_ = 0;
    bool keepFrameTimes_ = false;
    std::vector<double> frameTimes_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    int pointsWidth_ = 0;
    int pointsHeight_ = 0;
    bool visible_ = true;
    bool artLoaded_ = false;
};

} // namespace engine
