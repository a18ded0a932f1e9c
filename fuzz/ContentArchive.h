#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A content folder packed into one fuzzer input, so that mutations stay within the files:
//
//   === sprites.json
//   { "sprites": {} }
//   === maps.json
//   ...
//
// A file starts with a line "=== NAME" and runs to the end of the line before the next such
// line (fuzz/pack-content writes one from a folder). A NAME ending in '/' makes a folder of that
// name instead. Bytes before the first marker are ignored, and so is a NAME that is not a plain
// file name, so that no input writes outside the folder it is unpacked in.
struct ArchiveEntry {
    std::string name;
    std::string text;
    bool folder = false;
};

std::vector<ArchiveEntry> SplitArchive(std::string_view data);

// Empties `dir` and writes the entries into it.
void UnpackArchive(const std::vector<ArchiveEntry>& entries, const std::filesystem::path& dir);

} // namespace fuzz
