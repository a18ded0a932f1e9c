// The page's entry point: builds the game once the page has its files, then hands the frames
// to the browser. The page's script (web/shell.js) reads the address, draws the loading
// screen and talks to the game through the functions exported here.
#include "app/web/WebGame.h"
#include "engine/core/Log.h"
#include "game/content/Content.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// The page lives as long as the game: nothing is ever torn down.
std::unique_ptr<app::WebGame> running;
std::string answer; // the last string handed to the page, alive until the next call

// Lines for people go to the browser's console at their own level.
void InstallConsoleLog() {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Debug)
            return;
        const int flags = EM_LOG_CONSOLE | (level == engine::LogLevel::Error     ? EM_LOG_ERROR
                                            : level == engine::LogLevel::Warning ? EM_LOG_WARN
                                                                                 : EM_LOG_INFO);
        emscripten_log(flags, "skyhop: %.*s", static_cast<int>(line.size()), line.data());
    });
}

// The page's options, from its address: `seed=N` makes a test page (exact frames, kept trace),
// `mute=1` plays silent.
// clang-format off
EM_JS(int, skyhop_page_option, (const char* name, char* out, int size), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null)
        return 0;
    stringToUTF8(value, out, size);
    return 1;
});
// clang-format on

std::optional<std::string> PageOption(const char* name) {
    char value[64] = {};
    if (!skyhop_page_option(name, value, sizeof value))
        return std::nullopt;
    return std::string(value);
}

// Tells the page the game could not start, with why: it shows the message over the canvas.
// clang-format off
EM_JS(void, skyhop_page_failed, (const char* why), {
    if (Module["skyhopFailed"])
        Module["skyhopFailed"](UTF8ToString(why));
});
// clang-format on

// The game is built: the page starts the frames (web/shell.js), unless a test holds them.
// clang-format off
EM_JS(void, skyhop_built, (), { Module["skyhop"]["built"](); });

// The first frame is on the canvas: the page takes its loading screen away.
EM_JS(void, skyhop_frame_drawn, (), {
    if (Module["skyhopFrameDrawn"])
        Module["skyhopFrameDrawn"]();
});
// clang-format on

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void skyhop_start() {
    if (running)
        running->Start([drawn = false]() mutable {
            if (!drawn)
                skyhop_frame_drawn();
            drawn = true;
        });
}

// The test hooks (web/test/): the dump as JSON, a script played on a test page, counts.
EMSCRIPTEN_KEEPALIVE const char* skyhop_dump(const char* paths) {
    answer = running ? running->Dump(paths) : "null";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* skyhop_play_script(const char* text) {
    answer =
        running && running->testPage() ? running->PlayScript(text) : "error: not a test page\n";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE double skyhop_frames() {
    return running ? static_cast<double>(running->platform().framesRun()) : 0;
}

EMSCRIPTEN_KEEPALIVE int skyhop_saves_done() {
    return running ? running->saves().synced() : 0;
}

// The median of the last frames' work in milliseconds (0 before any), for the benchmark.
EMSCRIPTEN_KEEPALIVE double skyhop_frame_work_ms(int last) {
    if (!running)
        return 0;
    std::vector<double> times = running->platform().frameTimes();
    if (times.empty())
        return 0;
    if (last > 0 && times.size() > static_cast<std::size_t>(last))
        times.erase(times.begin(), times.end() - last);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2] * 1000;
}

} // extern "C"

int main() {
    InstallConsoleLog();
    app::WebGame::PageOptions page;
    if (const auto seed = PageOption("seed"))
        page.seed = std::strtoull(seed->c_str(), nullptr, 10);
    page.mute = PageOption("mute") == std::optional<std::string>("1");
    try {
        running = std::make_unique<app::WebGame>(page);
    } catch (const std::bad_alloc&) {
        engine::Log::Error("out of memory while starting the game");
        skyhop_page_failed("out of memory while starting the game");
        return 1;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        skyhop_page_failed(e.what());
        return 1;
    }
    skyhop_built();
    return 0;
}
