#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// A whole file read into memory, never more than a cap: the size a file reports cannot be
// trusted (/dev/zero reports 0 and never ends), so reading stops one chunk past the cap.
struct FileText {
    enum class Status { Read, NotAFile, CannotOpen, TooBig, ReadFailed };

    Status status = Status::Read;
    std::string bytes;
    // What went wrong: "is bigger than 8 MB", or the system's reason a file cannot be opened.
    std::string problem;

    static FileText Read(const std::filesystem::path& file, std::size_t maxBytes);
    bool ok() const { return status == Status::Read; }
};

} // namespace engine
