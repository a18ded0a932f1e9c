#include "engine/platform/web/WebPlatform.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudio.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SpriteAtlas.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/UIRoot.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The game's area in CSS pixels, as the page's layout wants it (web/shell.js keeps it in
// Module.skyhopLayout); the canvas's own size before the page has said.
// clang-format off
EM_JS(int, skyhop_layout_width, (), {
    const layout = Module["skyhopLayout"];
    return layout ? layout.width : (Module["canvas"] ? Module["canvas"].clientWidth : 0);
});
// clang-format on
// clang-format off
EM_JS(int, skyhop_layout_height, (), {
    const layout = Module["skyhopLayout"];
    return layout ? layout.height : (Module["canvas"] ? Module["canvas"].clientHeight : 0);
});
// clang-format on
// Browsers hold audio until the page is touched (web/shell.js resumes it then); a hidden page
// suspends it, a shown one resumes it once the player has touched it.
// clang-format off
EM_JS(void, skyhop_audio_shown, (int shown), {
    const sdl = Module["SDL2"];
    const context = sdl && sdl.audioContext;
    if (!context)
        return;
    if (!shown)
        context.suspend();
    else if (Module["skyhopTouched"])
        context.resume();
});
// clang-format on

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* platform) {
    static_cast<WebPlatform*>(platform)->SetVisible(!event->hidden);
    return EM_FALSE;
}

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + " (" + SDL_GetError() + ")");
}

} // namespace

WebPlatform::WebPlatform(Scene& scene, WebPlatformOptions options)
    : Platform(scene), fixedStep_(std::max(0.0, options.fixedStep)),
      keepFrameTimes_(options.keepFrameTimes) {
    scene.System<Input>();
    try {
        // SDL must not turn touches into mouse clicks too (SdlInput drops those anyway). Keys
        // are the whole page's: the page is only the game.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            Fail("cannot start SDL's video");
        videoStarted_ = true;
        const int width = std::max(1, skyhop_layout_width());
        const int height = std::max(1, skyhop_layout_height());
        window_ = SDL_CreateWindow("Skyhop", 0, 0, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_)
            Fail("cannot use the page's canvas");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_)
            Fail("cannot draw on the page's canvas (no WebGL)");
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        atlas_ = std::make_unique<SpriteAtlas>(*renderer_, options.artDir);
        text_ = std::make_unique<TextCache>(*renderer_, options.fontFile);
        drawer_ = std::make_unique<SdlRenderer>(*renderer_, *atlas_, *text_);
        input_ = std::make_unique<SdlInput>(scene.System<Input>());
        SyncOutput();
        InstallAudio(options);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    } catch (...) {
        Close();
        throw;
    }
}

WebPlatform::~WebPlatform() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    Close();
}

void WebPlatform::Close() {
    if (Audio* audio = scene().FindSystem<Audio>(); audio && audio->backend() == audio_ && audio_)
        audio->SetBackend(nullptr);
    audio_ = nullptr;
    mixer_ = nullptr;
    drawer_.reset();
    text_.reset();
    atlas_.reset();
    input_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

void WebPlatform::InstallAudio(WebPlatformOptions& options) {
    Audio& audio = scene().System<Audio>();
    if (options.sound) {
        std::string error;
        if (auto backend = SdlAudioBackend::Open(std::move(options.sounds), {}, error)) {
            audio_ = mixer_ = backend.get();
            audio.SetBackend(std::move(backend));
            return;
        }
        LogLine(LogLevel::Warning) << "no sound (" << error << "); running silent";
    }
    auto recording = std::make_unique<HeadlessAudio>(scene().time);
    audio_ = recording.get();
    silent_ = true;
    audio.SetBackend(std::move(recording));
}

void WebPlatform::SyncOutput() {
    const int points = skyhop_layout_width(), pointsHigh = skyhop_layout_height();
    if (points > 0 && pointsHigh > 0 && (points != pointsWidth_ || pointsHigh != pointsHeight_)) {
        SDL_SetWindowSize(window_, points, pointsHigh);
        // SDL leaves the canvas's CSS size alone once the page has given it one: the canvas
        // keeps its points, its pixels are the device's.
        emscripten_set_element_css_size("#canvas", points, pointsHigh);
        pointsWidth_ = points;
        pointsHeight_ = pointsHigh;
    }
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        return;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    input_->SetOutput({static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                      {static_cast<float>(width), static_cast<float>(height)});
    if (width == outputWidth_ && height == outputHeight_)
        return;
    outputWidth_ = width;
    outputHeight_ = height;
    scene().System<Screen>().SetSize(width, height);
    atlas_->SetDensity(
        std::min(width / UIRoot::kReferenceWidth, height / UIRoot::kReferenceHeight));
}

void WebPlatform::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    skyhop_audio_shown(visible ? 1 : 0);
    // The time the page was away is no frame's: the next one starts afresh.
    lastFrame_ = -1;
    if (visibilityListener_)
        visibilityListener_(visible);
}

double WebPlatform::BeginFrame() {
    frameStart_ = Now();
    SDL_Event event;
    // Quit, focus and fullscreen signals mean nothing in a page: visibility stands for focus.
    while (SDL_PollEvent(&event))
        input_->Handle(event);
    SyncOutput();
    const double now = Now();
    double delta = lastFrame_ < 0 ? 1.0 / 60 : now - lastFrame_;
    if (fixedStep_ > 0)
        delta = fixedStep_;
    lastFrame_ = now;
    if (mixer_)
        mixer_->Poll();
    return delta;
}

void WebPlatform::PreloadArt() {
    artLoaded_ = true;
    if (const Camera* camera = Camera::Main(scene()))
        atlas_->SetWorldPixelsPerUnit(camera->pixelsPerUnit());
    if (const SpriteCatalog* catalog = scene().FindSystem<SpriteCatalog>())
        atlas_->Preload(*catalog);
    atlas_->PreloadImages(scene());
}

void WebPlatform::Present() {
    if (!artLoaded_)
        PreloadArt();
    atlas_->BeginFrame();
    drawer_->Draw(scene());
    SDL_RenderPresent(renderer_);
}

void WebPlatform::EndFrame() {
    if (!keepFrameTimes_)
        return;
    // A page may play for hours: only the last minute or two of frames is kept.
    if (frameTimes_.size() >= 2 * kKeptFrameTimes)
        frameTimes_.erase(frameTimes_.begin(),
                          frameTimes_.begin() + static_cast<std::ptrdiff_t>(kKeptFrameTimes));
    frameTimes_.push_back(Now() - frameStart_);
}

double WebPlatform::Now() const {
    return emscripten_get_now() / 1000.0;
}

void WebPlatform::RunInBrowser(std::function<void()> afterFrame) {
    afterFrame_ = std::move(afterFrame);
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& platform = *static_cast<WebPlatform*>(self);
            platform.RunFrame();
            if (platform.afterFrame_)
                platform.afterFrame_();
        },
        this, 0, EM_FALSE);
}

} // namespace engine
