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
    std::ostream* stream() const { return stream_; }
    // Whether it writes to standard output, so that the summary must go elsewhere.
    bool toOut(const std::ostream& out) const { return stream_ == &out; }

private:
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
};

} // namespace app
