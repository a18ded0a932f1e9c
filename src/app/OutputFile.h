#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>

namespace app {

// An output stream named on the command line: none, standard output ("-", for the trace only),
// or a file opened before the run so that a bad path stops it at once.
class OutputFile {
public:
    // `what` names the output in messages ("trace", "recording"). False, with the reason on
    // `err`, when the file cannot be written.
    bool Open(const std::filesystem::path& file, const char* what, std::ostream& out,
              std::ostream& err);
    // The same, refusing the save folder's own files.
    bool Open(const std::filesystem::path& file, const char* what, std::ostream& out,
              std::ostream& err, const std::filesystem::path& saveDir);
    std::ostream* stream() const { return stream_; }
    // Whether it writes to standard output, so that the summary must go elsewhere.
    bool toOut(const std::ostream& out) const { return stream_ == &out; }

    // Whether `file` is the progress file of `saveDir` or one of SQLite's files beside it, by
    // any path (links included): writing there would empty the progress.
    static bool IsTheSave(const std::filesystem::path& file, const std::filesystem::path& saveDir);

private:
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
};

} // namespace app
