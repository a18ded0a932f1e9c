#include "app/ContentChecksum.h"

#include "app/Fnv1a64.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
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
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path().lexically_relative(dir).generic_string());
    if (error)
        throw ChecksumError(dir.string() + ": cannot list the content folder: " + error.message());
    // Byte order of the names: directory listings come in no fixed order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ChecksumError(file.string() + ": cannot read the content file");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ChecksumError(file.string() + ": cannot read the content file");
    return bytes;
}

} // namespace

std::string ContentChecksum(const fs::path& dir) {
    Fnv1a64 hash;
    for (const std::string& name : FilesBelow(dir)) {
        const std::string bytes = ReadBytes(dir / name);
        hash.AddLength(name.size());
        hash.Add(name);
        hash.AddLength(bytes.size());
        hash.Add(bytes);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value()));
    return text;
}

} // namespace app
