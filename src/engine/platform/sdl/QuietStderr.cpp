/*
 * Points standard error at /dev/null for the object's lifetime; a saved_ below 0 tells the
 * destructor there is nothing to restore.
 */
#include "engine/platform/sdl/QuietStderr.h"

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

#if defined(__unix__) || defined(__APPLE__)

QuietStderr::QuietStderr(bool quiet) {
    if (!quiet)
        return;
    // Text already buffered still goes to the real standard error.
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return;
    // From 3 up, the copy cannot land on a standard stream's number.
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
    close(nowhere);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0)
        return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

#else

QuietStderr::QuietStderr(bool) {}
QuietStderr::~QuietStderr() = default;

#endif

} // namespace engine
