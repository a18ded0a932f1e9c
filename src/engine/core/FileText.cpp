/*
 * Reads a whole file into memory up to a size limit, reporting failure through a status and a
 * problem text instead of an exception of its own.
 */
#include "engine/core/FileText.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Builds a fresh result, so bytes read before a failure are not passed on.
FileText Failed(FileText::Status status, std::string problem) {
    FileText result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

// Whole megabytes read as such, 3145728 as "3 MB"; other sizes stay exact, 1500000 as "1500000
// bytes".
std::string Megabytes(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

FileText FileText::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    // A folder opens as a stream that reads nothing: it would pass for an empty file.
    if (std::filesystem::is_directory(file, error))
        return Failed(Status::NotAFile, "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Failed(Status::CannotOpen, std::strerror(errno));
    FileText result;
    constexpr std::size_t kChunk = 64 * 1024;
    std::string chunk(kChunk, '\0');
    // The last read comes up short and ends the loop, but gcount still gives its bytes. The limit
    // is tested before appending, so a file of exactly maxBytes passes.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(kChunk));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (result.bytes.size() + got > maxBytes)
            return Failed(Status::TooBig, "is bigger than " + Megabytes(maxBytes));
        result.bytes.append(chunk, 0, got);
    }
    if (in.bad())
        return Failed(Status::ReadFailed, "cannot be read");
    return result;
}

} // namespace engine
