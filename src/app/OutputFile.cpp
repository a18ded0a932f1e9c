/*
 * Chooses where an output goes and opens it before the run starts. The Open that takes a save
 * folder first refuses a path that leads to the progress files, then hands over to the plain Open,
 * which leaves the stream null, points it at `out` or opens the file.
 */
#include "app/OutputFile.h"

#include "engine/store/Store.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace app {

bool OutputFile::Open(const std::filesystem::path& file, const char* what, std::ostream& out,
                      std::ostream& err) {
    // No output was asked for: this succeeds and stream() stays null.
    if (file.empty())
        return true;
    if (file == "-" && std::string_view(what) == "trace") {
        stream_ = &out;
        return true;
    }
    // Opening empties an existing file. Binary mode keeps line feeds as they are on Windows, where
    // text mode would add the carriage returns that the recording parser refuses.
    file_.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file_) {
        err << "skyhop: cannot write the " << what << " to " << file.string() << ": "
            << std::strerror(errno) << "\n";
        return false;
    }
    stream_ = &file_;
    return true;
}

bool OutputFile::Open(const std::filesystem::path& file, const char* what, std::ostream& out,
                      std::ostream& err, const std::filesystem::path& saveDir) {
    // Has to come before the opening, which would already have truncated the file.
    if (!file.empty() && file != "-" && IsTheSave(file, saveDir)) {
        err << "skyhop: cannot write the " << what << " to " << file.string()
            << ": it is the saved progress (pick another file)\n";
        return false;
    }
    return Open(file, what, out, err);
}

bool OutputFile::IsTheSave(const std::filesystem::path& file,
                           const std::filesystem::path& saveDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The weak form also resolves a path whose last parts do not exist yet, as is usual for a new
    // output.
    const fs::path output = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    const fs::path save = engine::Store::FileIn(saveDir);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path side = save;
        // Appends to the file name itself, with no separator: "p.db" becomes "p.db-wal".
        side += suffix;
        std::error_code same;
        if (fs::weakly_canonical(side, same) == output && !same)
            return true;
        if (fs::equivalent(file, side, same) && !same)
            return true; // a hard link
    }
    return false;
}

} // namespace app
