/*
 * Forwards each change to the store first and then, if the scene's event log is listening, emits
 * an event about it.
 */
#include "engine/store/Prefs.h"

namespace engine {

// The in-memory store keeps store_ non-null, so calls work before Attach.
Prefs::Prefs(Scene& scene) : scene_(scene), store_(Store::OpenInMemory()) {}

void Prefs::Attach(std::unique_ptr<Store> store) {
    // A null argument keeps the current store. Replacing it destroys the old one, and values set
    // there are not carried over.
    if (store)
        store_ = std::move(store);
}

void Prefs::SetInt(const std::string& key, int value) {
    store_->SetInt(key, value);
    if (scene_.events.listening())
        scene_.events.Emit("save", {{"key", key}, {"value", value}});
}

void Prefs::SetFloat(const std::string& key, float value) {
    store_->SetFloat(key, value);
    if (scene_.events.listening())
        scene_.events.Emit("save", {{"key", key}, {"value", value}});
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    store_->SetString(key, value);
    if (scene_.events.listening())
        scene_.events.Emit("save", {{"key", key}, {"value", value}});
}

void Prefs::DeleteKey(const std::string& key) {
    store_->DeleteKey(key);
    if (scene_.events.listening())
        scene_.events.Emit("delete", {{"key", key}});
}

bool Prefs::Flush() {
    const bool ok = store_->Flush();
    if (scene_.events.listening())
        scene_.events.Emit("flush", {{"ok", ok}});
    // The result is returned as well as logged, so callers learn of a failure without a listener.
    return ok;
}

} // namespace engine
