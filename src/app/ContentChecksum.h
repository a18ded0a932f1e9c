#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace app {

// A file of the content folder that cannot be read while checksumming it.
class ChecksumError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The checksum of a content folder: FNV-1a 64 over every regular file below it, in the order of
// their paths relative to the folder (with '/' between names), each hashed as its path, its
// length and its bytes. So it changes with any byte, name or file added or removed, and is the
// same on every machine. 16 lowercase hex digits. Throws ChecksumError.
std::string ContentChecksum(const std::filesystem::path& dir);

} // namespace app
