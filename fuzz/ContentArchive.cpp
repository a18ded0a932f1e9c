/*
 * Turns one block of bytes into named entries and writes them out as a folder. SplitArchive walks
 * from marker to marker, cutting name and body as views into the input and copying only those
 * whose name passes the check. UnpackArchive does not check names again, so its entries must come
 * from SplitArchive or hold plain names.
 */
#include "ContentArchive.h"

#include <fstream>
#include <stdexcept>

namespace fuzz {

namespace {

constexpr std::string_view kMarker = "=== ";
constexpr std::size_t kMostNameLength = 64;

// Letters, digits, '.', '_' and '-', not starting with '.': never a path, "." or "..".
bool PlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMostNameLength || name.front() == '.')
        return false;
    for (const char c : name) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

// Where the marker line after `from` starts, or npos.
std::size_t NextMarker(std::string_view data, std::size_t from) {
    // A marker counts only at the start of a line: in "a=== b" the match at 1 is passed over and
    // the search resumes one byte later.
    for (std::size_t at = data.find(kMarker, from); at != std::string_view::npos;
         at = data.find(kMarker, at + 1))
        if (at == 0 || data[at - 1] == '\n')
            return at;
    return std::string_view::npos;
}

std::string_view StripOne(std::string_view text, char c) {
    if (!text.empty() && text.back() == c)
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<ArchiveEntry> SplitArchive(std::string_view data) {
    std::vector<ArchiveEntry> entries;
    for (std::size_t at = NextMarker(data, 0); at != std::string_view::npos;) {
        const std::size_t nameStart = at + kMarker.size();
        const std::size_t nameEnd = std::min(data.find('\n', nameStart), data.size());
        // With no newline after the name, nameEnd is data.size(); the clamp keeps bodyStart there
        // too, giving an empty body where substr would otherwise throw.
        const std::size_t bodyStart = std::min(nameEnd + 1, data.size());
        const std::size_t next = NextMarker(data, bodyStart);
        const std::size_t bodyEnd = next == std::string_view::npos ? data.size() : next;
        // The newline that ends a file's last line belongs to the archive, not to the file.
        const std::string_view body = StripOne(data.substr(bodyStart, bodyEnd - bodyStart), '\n');
        std::string_view name = StripOne(data.substr(nameStart, nameEnd - nameStart), '\r');
        const bool folder = !name.empty() && name.back() == '/';
        // The slash goes before the check, which would refuse it, so "maps/" is judged as "maps".
        if (folder)
            name.remove_suffix(1);
        if (PlainFileName(name))
            entries.push_back(
                {std::string(name), folder ? std::string() : std::string(body), folder});
        at = next;
    }
    return entries;
}

void UnpackArchive(const std::vector<ArchiveEntry>& entries, const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const ArchiveEntry& entry : entries) {
        const std::filesystem::path path = dir / entry.name;
        // A repeated name replaces the earlier entry, even a folder with a file, so the last one
        // wins.
        std::filesystem::remove_all(path);
        if (entry.folder) {
            std::filesystem::create_directory(path);
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(entry.text.data(), static_cast<std::streamsize>(entry.text.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace fuzz
