/*
 * Makes a uniquely named temp folder once, in a function-local static whose destructor deletes it
 * at normal exit.
 */
#include "WorkDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzz {

namespace {

class OwnDir {
public:
    OwnDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyhop-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
    }
    ~OwnDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would delete the folder still in use.
    OwnDir(const OwnDir&) = delete;
    OwnDir& operator=(const OwnDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

const std::filesystem::path& WorkDir() {
    static const OwnDir dir;
    return dir.path();
}

} // namespace fuzz
