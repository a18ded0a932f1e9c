/*
 * Reduces a folder to one hash by listing its files, sorting their names and feeding them one
 * after another into a single running Fnv1a64. Since that state is shared by all files, their
 * order affects the result. A listing or reading failure throws rather than giving a checksum of
 * part of the folder.
 */
#include "app/ContentChecksum.h"

#include "app/Fnv1a64.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesBelow(const fs::path& dir) {
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink,
                                        error);
    // A failed step sets `error` and ends the loop, so it has to be checked again afterwards;
    // otherwise a partial list would pass for a whole one.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path().lexically_relative(dir).generic_string());
    if (error)
        throw ChecksumError(dir.string() + ": cannot list the content folder: " + error.message());
    // Byte order of the names: directory listings come in no fixed order.
    std::sort(files.begin(), files.end());
    return files;
}

// Hashed as it is read, so that a file of any size costs no memory.
void AddFile(Fnv1a64& hash, const std::string& name, const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in)
        throw ChecksumError(file.string() + ": cannot read the content file");
    // Without the lengths, a file "a" holding "bc" and a file "ab" holding "c" would both feed
    // "abc".
    hash.AddLength(name.size());
    hash.Add(name);
    hash.AddLength(size);
    std::string chunk(64 * 1024, '\0');
    std::uintmax_t read = 0;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read is usually short: 100000 bytes come as 65536 and then 34464. Only what
        // arrived is hashed, not the rest of the buffer.
        const auto got = static_cast<std::size_t>(in.gcount());
        hash.Add(std::string_view(chunk.data(), got));
        read += got;
    }
    // Reaching the end is normal, but the count must match the length already hashed, which
    // catches a file that changed size meanwhile.
    if (in.bad() || read != size)
        throw ChecksumError(file.string() + ": cannot read the content file");
}

} // namespace

std::string ContentChecksum(const fs::path& dir) {
    Fnv1a64 hash;
    for (const std::string& name : FilesBelow(dir))
        AddFile(hash, name, dir / name);
    // 16 digits and the terminating null; the format pads with leading zeros, so the width is
    // fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value()));
    return text;
}

} // namespace app
