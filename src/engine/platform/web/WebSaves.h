#pragma once

#include <functional>
#include <string>

namespace engine {

class Scene;

// Keeps the saved progress in the browser's persistent storage. The page mounts emscripten's
// IndexedDB file system at the save folder and loads it before the game starts (web/pre.js);
// the store writes its SQLite file there as on the desktop, and after every flush that
// succeeded this writes the folder back to IndexedDB. A sync asked for while one is under way
// runs once that one ends, so the last flushed state always reaches the storage.
//
// Storage that cannot be used (no IndexedDB, a refused or full quota) is said on the console
// and told to the failure listener once (the app shows "Progress is not being saved"); the
// game goes on, its progress kept in memory for the session.
class WebSaves {
public:
    using FailureListener = std::function<void(const std::string& reason)>;

    // Listens to the scene's flushes. One at a time: the page's callbacks reach it by a
    // pointer of its own.
    WebSaves(Scene& scene, FailureListener onFailure);
    WebSaves(const WebSaves&) = delete;
    WebSaves& operator=(const WebSaves&) = delete;
    ~WebSaves();

    // Whether the storage has failed (from loading or a sync) this session.
    bool failed() const { return failed_; }
    // Syncs done since the page loaded.
    int synced() const { return synced_; }

    // From the page: a sync ended, with the reason when it failed (empty when it did not).
    void SyncEnded(const std::string& error);

private:
    void Sync();
    void Fail(const std::string& reason);

    Scene& scene_;
    FailureListener onFailure_;
    int listener_ = 0;
    bool syncing_ = false;
    bool again_ = false;
    bool failed_ = false;
    bool usable_ = true; // false when the storage could not even be loaded
    int synced_ = 0;
};

} // namespace engine
