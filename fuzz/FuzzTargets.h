#pragma once

#include <span>
#include <string_view>

namespace fuzz {

// One input a fuzzer feeds: any bytes at all. It must return normally whatever they hold; the
// readers' own errors (bad content, a bad script line, a bad recording) are expected and
// caught, so only a crash, a sanitizer report, an escaping exception or a hang is a finding.
using Entry = void (*)(std::string_view data);

struct Target {
    std::string_view name; // the folder of its corpus and regressions: fuzz/corpus/<name>
    Entry run;
};

// Every target, for the libFuzzer mains and the regression replay alike.
std::span<const Target> Targets();
// The target of that name, or null.
const Target* FindTarget(std::string_view name);

// A content folder as one input: see ContentArchive.h.
void ContentInput(std::string_view data);
// A script: parsed, and when it parses, played on the shipped content for a few frames.
void ScriptInput(std::string_view data);
// A recording: read, and when it reads and is short, replayed on the shipped content.
void ReplayInput(std::string_view data);

} // namespace fuzz
