/*
 * Runs the app in process for the tests and returns what it wrote as text. Record() adds a
 * recording path and goes through Run(), which gathers the status, both streams and the trace file
 * into an AppRun, whose Lines() then picks events out of the trace. File names are fixed within a
 * runner, so a later run replaces the files of an earlier one.
 */
#include "RunnerTools.h"

#include "app/HeadlessRun.h"

#include <fstream>
#include <sstream>

namespace runner_test {

namespace fs = std::filesystem;

std::vector<json> AppRun::Lines(const std::string& event) const {
    std::vector<json> found;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (json parsed = json::parse(line); parsed["ev"] == event)
            found.push_back(parsed);
    return found;
}

app::AppOptions Runner::Options(std::uint64_t seed) const {
    app::AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.saveDir = SaveDir();
    options.check = true;
    return options;
}

AppRun Runner::Run(app::AppOptions options) const {
    options.traceFile = File("trace.jsonl");
    // A run refused early may write no trace, and an old file would then be taken for its own.
    fs::remove(options.traceFile);
    std::ostringstream out;
    std::ostringstream err;
    AppRun run;
    run.status = app::HeadlessRun(options).Run(out, err);
    run.out = out.str();
    run.err = err.str();
    if (fs::exists(options.traceFile))
        run.trace = ReadText(options.traceFile);
    return run;
}

AppRun Runner::Record(app::AppOptions options) const {
    options.recordFile = File("run.skyrec");
    AppRun run = Run(options);
    run.recording = ReadText(options.recordFile);
    return run;
}

ContentCopy::ContentCopy() {
    fs::copy(app::ShippedContentDir(), dir(), fs::copy_options::recursive);
}

void ContentCopy::Write(const std::string& file, const std::string& text) const {
    WriteText(dir() / file, text);
}

std::string ReadText(const fs::path& file) {
    // Binary here and in WriteText() keeps line ends untouched, which byte-for-byte comparisons
    // rely on.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace runner_test
