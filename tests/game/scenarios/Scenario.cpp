/*
 * Prepares content and save folders for scenario tests, plays the game on them and turns its trace
 * into JSON lines that can be searched. A pack is laid over a copy of the shipped content, and a
 * save folder can be filled before the game opens it. From there a test either sends options
 * through the whole runner, getting back status, output and parsed trace, or keeps a live game in
 * a session and plays scripts on it. The hub is reached through a global instance, not through the
 * session's own game.
 */
#include "Scenario.h"

#include "app/HeadlessRun.h"
#include "app/Script.h"

#include "engine/core/Operations.h"
#include "engine/store/Store.h"
#include "game/flow/GameManager.h"

#include <fstream>
#include <stdexcept>

namespace scenario {

namespace fs = std::filesystem;

namespace {

// The path comes from where this source was compiled, so the packs must still be there when the
// tests run.
fs::path PacksDir() {
    return fs::path(__FILE__).parent_path() / "packs";
}

// The presence check must come first, since indexing a const object by a missing key is undefined.
// A line without the field simply doesn't match.
bool Holds(const json& line, const std::string& field, const json& value) {
    return line.contains(field) && line[field] == value;
}

// A file that cannot be opened yields an empty string, which json::parse then rejects with an
// exception.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

Pack::Pack(const std::string& name) {
    const fs::path pack = PacksDir() / name;
    if (!fs::is_directory(pack))
        throw std::invalid_argument("no content pack " + pack.string());
    // The order matters: shipped files first, then the pack over them. Without overwrite_existing
    // the second copy would throw on the first file both have.
    fs::copy(app::ShippedContentDir(), dir(), fs::copy_options::recursive);
    fs::copy(pack, dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // A pack that brings its own maps but not the hub plays those maps as its levels, in order.
    if (fs::exists(pack / "maps.json") && !fs::exists(pack / "game.json")) {
        // The hub file read here is the shipped copy, as the pack has none. Its map list is
        // replaced whole: a pack with maps A and B leaves ["A", "B"], and no shipped map stays in
        // the level order.
        json game = json::parse(ReadAll(dir() / "game.json"));
        const json maps = json::parse(ReadAll(pack / "maps.json"));
        json& list = game["hub"]["listMaps"];
        list = json::array();
        for (const json& map : maps["maps"])
            list.push_back(map["name"]);
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // game loads it.
        std::ofstream(dir() / "game.json") << game.dump(2) << '\n';
    }
}

// With no values the store isn't opened at all, so HasFile can later tell whether a run saved
// anything.
SaveDir::SaveDir(const SavedValues& values) {
    if (values.empty())
        return;
    const auto store = engine::Store::Open(engine::Store::FileIn(dir()));
    for (const auto& [key, value] : values) {
        // The type held picks the setter, so 10.0f is stored as a float and a plain 10 as an int.
        if (const int* i = std::get_if<int>(&value))
            store->SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            store->SetFloat(key, *f);
        else
            store->SetString(key, std::get<std::string>(value));
    }
    // The game opens the folder by its path, so the values must be on disk before the constructor
    // returns.
    if (!store->Flush())
        throw std::runtime_error("cannot prepare the save folder " + dir().string());
}

std::unique_ptr<engine::Store> SaveDir::Open() const {
    return engine::Store::Open(engine::Store::FileIn(dir()));
}

bool SaveDir::HasFile() const {
    return fs::exists(engine::Store::FileIn(dir()));
}

// Each line must be a JSON value by itself. A blank or cut-off line throws.
Lines::Lines(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines_.push_back(json::parse(line));
}

std::vector<json> Lines::Of(const std::string& event) const {
    std::vector<json> found;
    for (const json& line : lines_)
        if (line["ev"] == event)
            found.push_back(line);
    return found;
}

std::vector<json> Lines::Of(const std::string& event, const std::string& field,
                            const json& value) const {
    std::vector<json> found;
    for (const json& line : Of(event))
        if (Holds(line, field, value))
            found.push_back(line);
    return found;
}

// No match gives a null json, so callers test is_null() before reading fields.
json Lines::First(const std::string& event, const std::string& field, const json& value) const {
    const auto found = Of(event, field, value);
    return found.empty() ? json() : found.front();
}

// Values stay in trace order with repeats kept, so a test can pin how often a key was written.
std::vector<json> Lines::Saves(const std::string& key) const {
    std::vector<json> values;
    for (const json& line : Of("save", "key", key))
        values.push_back(line["value"]);
    return values;
}

Session::Session(const fs::path& content, const fs::path& saveDir, std::uint64_t seed) {
    app::AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.contentDir = content;
    options.saveDir = saveDir;
    game_ = std::make_unique<app::HeadlessGame>(options, app::HeadlessGame::LoadContent(options),
                                                &trace_);
}

// Operation names are checked against the live scene, so a script can be parsed only once the game
// exists.
void Session::Play(const std::string& script) {
    const engine::Operations& operations = game_->scene().operations();
    game_->Play(app::ParseScript(script, "scenario", [&operations](const std::string& name) {
        return operations.Knows(name);
    }));
}

game::GameManager& Session::hub() {
    if (!game::GameManager::instance)
        throw std::logic_error("the scene has no hub");
    return *game::GameManager::instance;
}

// Any trace path from the caller is replaced. The trace must be parsed before the return, while
// traceDir still exists.
RunResult RunRunner(app::AppOptions options) {
    const game::testing::TempDir traceDir;
    options.traceFile = traceDir.path() / "trace.jsonl";
    std::ostringstream out;
    std::ostringstream err;
    RunResult result;
    result.status = app::HeadlessRun(options).Run(out, err);
    result.out = out.str();
    result.err = err.str();
    result.traceWritten = fs::exists(options.traceFile);
    if (result.traceWritten)
        result.lines = Lines(ReadAll(options.traceFile));
    return result;
}

ScriptFile::ScriptFile(const std::string& text) {
    std::ofstream(path()) << text;
}

// Pieces 4, 0 and 7 give "4;0;7", the form the saved map has; an empty list gives an empty string.
std::string Joined(const json& pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        text += (i ? ";" : "") + std::to_string(pieces[i].get<int>());
    return text;
}

} // namespace scenario
