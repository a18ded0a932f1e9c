#pragma once

#include "../game/fixtures/HubScene.h"

#include "app/AppOptions.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runner_test {

using nlohmann::json;

// A whole run of the runner as the command line makes it, in process, with its trace (and
// recording, when asked) in files of its own.
struct AppRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string trace;     // the trace file's text
    std::string recording; // the recording's text, with Record()
    std::vector<json> Lines(const std::string& event) const;
};

class Runner {
public:
    // Options for a headless run on the shipped content with its own save folder, the
    // invariants checked.
    app::AppOptions Options(std::uint64_t seed) const;
    AppRun Run(app::AppOptions options) const;
    // The same, writing a recording too.
    AppRun Record(app::AppOptions options) const;
    std::filesystem::path File(const std::string& name) const { return dir_.path() / name; }
    std::filesystem::path SaveDir() const { return dir_.path() / "save"; }

private:
    game::testing::TempDir dir_;
};

// A content folder of its own: the shipped content with some files replaced.
class ContentCopy {
public:
    ContentCopy();
    void Write(const std::string& file, const std::string& text) const;
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    game::testing::TempDir dir_;
};

std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);

} // namespace runner_test
