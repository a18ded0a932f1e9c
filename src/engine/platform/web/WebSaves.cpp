/*
 * Writes the mounted file system back to the browser's storage after each "flush" event whose `ok`
 * is true. Sync starts an asynchronous FS.syncfs; its callback returns through skyhop_saves_synced
 * and `current` to SyncEnded, which counts a success or reports a failure. syncing_ and again_
 * keep it to one sync at a time.
 */
#include "engine/platform/web/WebSaves.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine {

namespace {

WebSaves* current = nullptr;

// Why the storage could not be loaded when the page started, or null (web/pre.js).
// clang-format off
EM_JS(char*, skyhop_saves_load_error, (), {
    const error = Module["skyhopSavesError"];
    if (!error)
        return 0;
    const text = String(error);
    const bytes = lengthBytesUTF8(text) + 1;
    const where = _malloc(bytes);
    stringToUTF8(text, where, bytes);
    return where;
});
// clang-format on

// clang-format off
EM_JS(void, skyhop_saves_sync, (), {
    FS.syncfs(
        false, function(error) {
            const text = error ? String(error.message || error.code || error.errno || error) : "";
            // One byte more for the terminating zero. Success arrives as an empty string, not as
            // null.
            const bytes = lengthBytesUTF8(text) + 1;
            const where = _malloc(bytes);
            stringToUTF8(text, where, bytes);
            _skyhop_saves_synced(where);
            // Freed only after the call, which has copied the text into a std::string by then.
            _free(where);
        });
});
// clang-format on

} // namespace

// A sync can outlive the WebSaves that began it; its result is then dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void skyhop_saves_synced(const char* error) {
    if (current)
        current->SyncEnded(error ? error : "");
}

WebSaves::WebSaves(Scene& scene, FailureListener onFailure)
    : scene_(scene), onFailure_(std::move(onFailure)) {
    current = this;
    if (char* error = skyhop_saves_load_error()) {
        Fail(std::string("cannot load the saved progress from the browser's storage: ") + error);
        std::free(error);
        usable_ = false;
    }
    listener_ =
        scene_.events.Listen([this](const std::string& event, const nlohmann::json& fields) {
            if (event == "flush" && fields.value("ok", false))
                Sync();
        });
}

WebSaves::~WebSaves() {
    scene_.events.Unlisten(listener_);
    if (current == this)
        current = nullptr;
}

void WebSaves::Sync() {
    if (!usable_)
        return; // said when the page loaded
    if (syncing_) {
        // A flag, not a count: three flushes during one sync lead to a single further sync.
        again_ = true;
        return;
    }
    syncing_ = true;
    skyhop_saves_sync();
}

void WebSaves::SyncEnded(const std::string& error) {
    syncing_ = false;
    if (!error.empty())
        Fail("cannot write the saved progress to the browser's storage: " + error);
    else
        ++synced_;
    // syncing_ must be false by now, or Sync would only set again_ once more. A failed sync is
    // followed by the queued one too.
    if (again_) {
        again_ = false;
        Sync();
    }
}

void WebSaves::Fail(const std::string& reason) {
    // Every failure reaches the console (the log's sink there); the player is told once.
    LogLine(LogLevel::Error) << "[store] " << reason;
    if (failed_)
        return;
    failed_ = true;
    if (onFailure_)
        onFailure_(reason);
}

} // namespace engine
