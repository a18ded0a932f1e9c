#pragma once

#include "engine/core/Scene.h"
#include "engine/store/Store.h"

#include <memory>
#include <string>

namespace engine {

// The saved progress as the scene's components reach it: scene.System<Prefs>(). It holds the
// store the app opened (an in-memory one until then) and reports every write, delete and flush
// to the scene's event log.
class Prefs : public SceneSystem {
public:
    explicit Prefs(Scene& scene);

    Phase phase() const override { return Phase::Late; }
    void Step(Scene&, float) override {}

    void Attach(std::unique_ptr<Store> store);
    Store& store() { return *store_; }

    int GetInt(const std::string& key, int def) const { return store_->GetInt(key, def); }
    float GetFloat(const std::string& key, float def) const { return store_->GetFloat(key, def); }
    std::string GetString(const std::string& key, const std::string& def) const {
        return store_->GetString(key, def);
    }
    bool HasKey(const std::string& key) const { return store_->HasKey(key); }
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    bool Flush();

private:
    Scene& scene_;
    std::unique_ptr<Store> store_;
};

} // namespace engine
