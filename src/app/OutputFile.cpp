#include "app/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace app {

bool OutputFile::Open(const std::filesystem::path& file, const char* what, std::ostream& out,
                      std::ostream& err) {
    if (file.empty())
        return true;
    if (file == "-" && std::string_view(what) == "trace") {
        stream_ = &out;
        return true;
    }
    file_.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file_) {
        err << "skyhop: cannot write the " << what << " to " << file.string() << ": "
            << std::strerror(errno) << "\n";
        return false;
    }
    stream_ = &file_;
    return true;
}

} // namespace app
