#pragma once

#include "app/AppOptions.h"
#include "app/Trace.h"
#include "engine/core/Scene.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebSaves.h"
#include "game/content/Content.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace app {

// The game in a browser page: the page's twin of WindowGame. The scene is built from the
// packed content on the web platform, with the saved progress of the IndexedDB save folder
// attached and written back to the browser's storage after every flush; the page hidden
// pauses a game the player is playing. A test page (a seed in the address) runs on exact
// frames of 1/60 s with its trace kept, so that a script plays the same game as headless.
class WebGame {
public:
    // Where the page keeps things in its file system (the packed files and the IndexedDB mount,
    // web/pre.js).
    static constexpr const char* kAssets = "/assets";
    static constexpr const char* kSaveDir = "/save";

    struct PageOptions {
        std::optional<std::uint64_t> seed; // a test page's
        bool mute = false;
    };

    // Throws game::ContentError or engine::DataError on bad content or sounds,
    // std::runtime_error when the canvas cannot be drawn on.
    explicit WebGame(const PageOptions& page);
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    engine::Scene& scene() { return scene_; }
    engine::WebPlatform& platform() { return *platform_; }
    const engine::WebSaves& saves() const { return *saves_; }
    bool testPage() const { return options_.seed.has_value(); }

    // Hands the frames to the browser; `afterFrame` runs after each.
    void Start(std::function<void()> afterFrame);
    // A test page's: plays the script's text as the headless runner does, ends the run, and
    // returns the trace's lines; the reason on the first line ("error: ...") when the script
    // cannot be played.
    std::string PlayScript(const std::string& text);
    // The dump of the hub, the main camera and the objects named (`dump PATH...`), as JSON.
    std::string Dump(const std::string& paths);

private:
    AppOptions options_;
    engine::Scene scene_;
    std::uint64_t seed_ = 0;
    std::ostringstream traceText_;
    std::unique_ptr<engine::WebPlatform> platform_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<engine::WebSaves> saves_;
    game::Content content_;
    bool notSavingShown_ = false;
};

} // namespace app
