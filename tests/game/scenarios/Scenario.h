#pragma once

#include "../fixtures/HubScene.h"

#include "app/AppOptions.h"
#include "app/HeadlessGame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Store;
}

namespace game {
class GameManager;
}

namespace scenario {

using nlohmann::json;
using SavedValues = std::vector<std::pair<std::string, game::testing::SavedValue>>;

// A content folder of its own: the shipped content with the files of
// tests/game/scenarios/packs/<name> laid over it, so that a pack holds only what it changes.
class Pack {
public:
    explicit Pack(const std::string& name);
    const std::filesystem::path& dir() const { return temp_.path(); }

private:
    game::testing::TempDir temp_;
};

// A save folder, empty or holding the values a previous run would have left.
class SaveDir {
public:
    explicit SaveDir(const SavedValues& values = {});
    const std::filesystem::path& dir() const { return temp_.path(); }
    // The progress file as the next run would find it.
    std::unique_ptr<engine::Store> Open() const;
    bool HasFile() const;

private:
    game::testing::TempDir temp_;
};

// The trace lines of a run, parsed.
class Lines {
public:
    Lines() = default;
    explicit Lines(const std::string& text);
    const std::vector<json>& all() const { return lines_; }
    // Every line of that event, or of that event whose field holds that value.
    std::vector<json> Of(const std::string& event) const;
    std::vector<json> Of(const std::string& event, const std::string& field,
                         const json& value) const;
    // The first line of that event whose field holds that value, or null.
    json First(const std::string& event, const std::string& field, const json& value) const;
    // The values one key of the saved progress was given, in order.
    std::vector<json> Saves(const std::string& key) const;

private:
    std::vector<json> lines_;
};

// The game on the headless runner, in process, played a script at a time, with its hub open
// to the test in between (for what no operation can do yet, such as scoring a run).
class Session {
public:
    Session(const std::filesystem::path& content, const std::filesystem::path& saveDir,
            std::uint64_t seed);
    void Play(const std::string& script);
    game::GameManager& hub();
    Lines lines() const { return Lines(trace_.str()); }

private:
    std::ostringstream trace_;
    std::unique_ptr<app::HeadlessGame> game_;
};

// The runner as the command line runs it, with its trace in a file of its own.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
    Lines lines;
    bool traceWritten = false;
};
RunResult RunRunner(app::AppOptions options);

// A file of its own holding the text, for --script.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& text);
    std::filesystem::path path() const { return temp_.path() / "test.script"; }

private:
    game::testing::TempDir temp_;
};

std::string Joined(const json& pieces);

} // namespace scenario
