#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudio.h"
#include "engine/platform/sdl/FontLocator.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/QuietStderr.h"
#include "engine/platform/sdl/RendererChoice.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SpriteAtlas.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRoot.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
// Room left for the window's frame and title when a window is shrunk to fit the display.
constexpr float kDisplayMargin = 0.92f;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + " (" + SDL_GetError() + ")");
}

// Without a reachable display SDL falls back to its offscreen driver: a window there is one
// nobody sees, so it counts as no display unless SDL_VIDEODRIVER asked for such a driver.
void RefuseInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((name == "offscreen" || name == "dummy") && !(asked && *asked))
        throw std::runtime_error("no display to open a window on (SDL found only its " + name +
                                 " driver)");
}

// The art and sound threads each got a malloc arena of their own, and kept what librsvg and
// cairo freed in it: 9 MB of the window's resident memory. Their large buffers are mapped
// and unmapped on their own either way, and one arena made no difference to the start.
void ShareOneHeap() {
#if defined(__GLIBC__)
    static const bool once = mallopt(M_ARENA_MAX, 1) != 0;
    (void)once;
#endif
}

bool StartVideo(bool libraryNoise) {
    const QuietStderr quiet(!libraryNoise);
    return SDL_InitSubSystem(kSubsystems) == 0;
}

} // namespace

SdlPlatform::SdlPlatform(Scene& scene, SdlPlatformOptions options)
    : Platform(scene), fixedStep_(std::max(0.0, options.fixedStep)), paced_(options.paced),
      keepFrameTimes_(options.keepFrameTimes) {
    scene.System<Input>();
    ShareOneHeap(); // before any thread of the backend starts
    try {
        if (!StartVideo(options.libraryNoise))
            Fail("cannot start SDL's video");
        videoStarted_ = true;
        RefuseInvisibleDriver();
        OpenWindow(options);
        OpenRenderer(options);
        atlas_ = std::make_unique<SpriteAtlas>(*renderer_, options.artDir);
        const std::filesystem::path font =
            options.fontFile.empty() ? FontLocator::DejaVuSans(options.boldFont) : options.fontFile;
        text_ = std::make_unique<TextCache>(*renderer_, font, options.textCacheCapacity);
        drawer_ = std::make_unique<SdlRenderer>(*renderer_, *atlas_, *text_);
        if (softwareFrames_) {
            atlas_->KeepPixels(true);
            drawer_->DrawInto(window_);
        }
        input_ = std::make_unique<SdlInput>(scene.System<Input>());
        input_->OpenControllers();
        SyncOutput();
        InstallAudio(options);
        ChooseVsync();
    } catch (...) {
        Close();
        throw;
    }
}

SdlPlatform::~SdlPlatform() {
    Close();
}

void SdlPlatform::Close() {
    // The scene outlives the platform; the mixer must not outlive the device it plays on.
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
        SDL_QuitSubSystem(kSubsystems);
    videoStarted_ = false;
}

void SdlPlatform::OpenWindow(const SdlPlatformOptions& options) {
    int width = std::max(options.width, kMinimumWindowWidth);
    int height = std::max(options.height, kMinimumWindowHeight);
    SDL_Rect usable;
    if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        (width > usable.w || height > usable.h)) {
        const float fit = kDisplayMargin * std::min(static_cast<float>(usable.w) / width,
                                                    static_cast<float>(usable.h) / height);
        width = std::max(kMinimumWindowWidth, static_cast<int>(width * fit));
        height = std::max(kMinimumWindowHeight, static_cast<int>(height * fit));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_)
        Fail("cannot open a window");
    SDL_SetWindowMinimumSize(window_, kMinimumWindowWidth, kMinimumWindowHeight);
    fullscreen_ = options.fullscreen;
}

void SdlPlatform::OpenRenderer(const SdlPlatformOptions& options) {
    const RendererChoice::Chosen chosen = RendererChoice::Open(window_, options.vsync);
    renderer_ = chosen.renderer;
    if (!renderer_)
        Fail("cannot make a renderer for the window");
    rendererVsync_ = chosen.vsync;
    softwareFrames_ = chosen.software;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPlatform::InstallAudio(SdlPlatformOptions& options) {
    Audio& audio = scene().System<Audio>();
    if (options.sound) {
        std::string error;
        std::unique_ptr<SdlAudioBackend> backend;
        {
            const QuietStderr quiet(!options.libraryNoise);
            backend = SdlAudioBackend::Open(std::move(options.sounds), options.audioDir, error);
        }
        if (backend) {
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

void SdlPlatform::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (input_->Handle(event)) {
        case SdlInput::WindowSignal::Quit:
            quit_ = true;
            break;
        case SdlInput::WindowSignal::FocusLost:
            SetFocused(false);
            break;
        case SdlInput::WindowSignal::FocusGained:
            SetFocused(true);
            break;
        case SdlInput::WindowSignal::ToggleFullscreen:
            SetFullscreen(!fullscreen_);
            break;
        case SdlInput::WindowSignal::Resized:
            SyncOutput();
            drawer_->RedrawAll();
            break;
        case SdlInput::WindowSignal::Exposed:
            drawer_->RedrawAll();
            break;
        case SdlInput::WindowSignal::None:
            break;
        }
    }
    SyncOutput();
}

void SdlPlatform::SyncOutput() {
    int width = 0, height = 0, points = 0, pointsHigh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        return; // minimised: keep the last real size
    SDL_GetWindowSize(window_, &points, &pointsHigh);
    input_->SetOutput({static_cast<float>(points), static_cast<float>(pointsHigh)},
                      {static_cast<float>(width), static_cast<float>(height)});
    if (width == outputWidth_ && height == outputHeight_)
        return;
    outputWidth_ = width;
    outputHeight_ = height;
    scene().System<Screen>().SetSize(width, height);
    atlas_->SetDensity(
        std::min(width / UIRoot::kReferenceWidth, height / UIRoot::kReferenceHeight));
}

void SdlPlatform::SetFocused(bool focused) {
    if (focused == focused_)
        return;
    focused_ = focused;
    if (focusListener_)
        focusListener_(focused);
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
    SyncOutput();
}

double SdlPlatform::BeginFrame() {
    frameStart_ = Now();
    PumpEvents();
    const double now = Now();
    double delta =
        lastFrame_ < 0 ? FramePacer::PeriodOf(scene().time.targetFrameRate()) : now - lastFrame_;
    if (fixedStep_ > 0)
        delta = fixedStep_;
    lastFrame_ = now;
    if (mixer_)
        mixer_->Poll();
    return delta;
}

void SdlPlatform::EndFrame() {
    if (keepFrameTimes_)
        frameTimes_.push_back(Now() - frameStart_);
    if (paced_)
        Pace();
}

void SdlPlatform::DrawFrame() {
    // The output may have changed since the events were last pumped; draw at its real size.
    SyncOutput();
    if (!artLoaded_)
        PreloadArt();
    atlas_->BeginFrame();
    text_->BeginFrame();
    drawer_->Draw(scene());
}

void SdlPlatform::Present() {
    DrawFrame();
    const FrameDamage& damage = drawer_->damage();
    // A frame the same as the one on screen is not shown again; one drawn in part is shown in
    // part (the window's own pixels hold the rest).
    presented_ = !damage.nothing();
    if (!presented_)
        return;
    if (damage.all() || !softwareFrames_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
        shown_.clear();
        for (const DrawOp::Rect& r : damage.rects())
            shown_.push_back({r.x, r.y, r.w, r.h});
        if (SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size())) !=
            0)
            SDL_RenderPresent(renderer_);
    }
    if (!firstPresent_)
        firstPresent_ = std::chrono::system_clock::now();
    if (!restOfArtQueued_)
        PreloadRestOfArt();
}

void SdlPlatform::PreloadArt() {
    artLoaded_ = true;
    // World art is rasterised at the main camera's density: knowing it now keeps the work out
    // of the first frame.
    std::vector<std::pair<SpriteId, Sprite>> world, images;
    if (const Camera* camera = Camera::Main(scene())) {
        atlas_->SetWorldPixelsPerUnit(camera->pixelsPerUnit());
        DrawList shown;
        shown.Build(scene(), *camera);
        for (const DrawList::Item& item : shown.items())
            if (item.sprite)
                world.emplace_back(item.renderer->sprite, *item.sprite);
    }
    UIDrawList shownUi;
    shownUi.Build(scene());
    for (const UIDrawList::Item& item : shownUi.items())
        if (item.image && !item.image->sprite.empty())
            if (const Sprite* sprite = SpriteCatalog::Find(scene(), item.image->sprite))
                images.emplace_back(item.image->sprite, *sprite);
    // The first frame's art first, on every art thread; the rest once it is on screen, so that
    // nothing it does not show competes with it.
    atlas_->PreloadFirst(world, images);
    restOfArtQueued_ = false;
}

void SdlPlatform::PreloadRestOfArt() {
    restOfArtQueued_ = true;
    if (const SpriteCatalog* catalog = scene().FindSystem<SpriteCatalog>())
        atlas_->Preload(*catalog);
    atlas_->PreloadImages(scene());
}

PixelImage SdlPlatform::ReadPixels(Compose compose) {
    if (!artLoaded_)
        PreloadArt();
    // A picture of the frame should not depend on how far the art threads have got.
    atlas_->FinishLoading();
    if (compose == Compose::Whole)
        drawer_->RedrawAll();
    DrawFrame();
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        return {};
    PixelImage image(width, height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                             image.pitch()) != 0)
        return {};
    // The frame is opaque, whatever the target's alpha channel kept.
    for (std::uint32_t& p : image.pixels)
        p |= 0xFF000000u;
    return image;
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    const PixelImage image = ReadPixels();
    if (image.empty()) {
        error = std::string("cannot read the frame back (") + SDL_GetError() + ")";
        return false;
    }
    return PngFile::Write(file, image, error);
}

void SdlPlatform::ChooseVsync() {
    vsyncRate_ = scene().time.targetFrameRate();
    const int target = vsyncRate_ > 0 ? vsyncRate_ : FramePacer::kDefaultRate;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    const bool matches = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                         std::abs(mode.refresh_rate - target) <= 1;
    // Vsync at another rate would fight the timer: leave the pacing to the timer alone.
    if (rendererVsync_)
        SDL_RenderSetVSync(renderer_, matches ? 1 : 0);
    pacer_.SetVsync(rendererVsync_ && matches);
}

void SdlPlatform::Pace() {
    if (scene().time.targetFrameRate() != vsyncRate_)
        ChooseVsync();
    const double wait = pacer_.Wait(Now(), scene().time.targetFrameRate(), presented_);
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

double SdlPlatform::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace engine
