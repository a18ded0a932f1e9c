#include "engine/platform/sdl/QuietStderr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

// What the process writes on its standard error (file descriptor 2, as C libraries write
// it) while the body runs.
template <class F> std::string StderrOf(F&& body) {
    char name[] = "/tmp/skyhop-stderr-XXXXXX";
    const int file = mkstemp(name);
    EXPECT_GE(file, 0);
    std::fflush(stderr);
    const int real = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(real, STDERR_FILENO);
    close(real);
    close(file);
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    unlink(name);
    return text.str();
}

void Say(const char* line) {
    // As a library does: straight to the descriptor, no stream of ours.
    const std::string text = std::string(line) + "\n";
    EXPECT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(QuietStderr, KeepsTheLibrariesLinesOutAndPutsStandardErrorBack) {
    const std::string seen = StderrOf([] {
        Say("before");
        {
            const QuietStderr quiet(true);
            Say("ALSA lib pcm.c: Unknown PCM default");
            std::fprintf(stderr, "buffered noise\n");
        }
        Say("after");
    });
    EXPECT_EQ(seen, "before\nafter\n");
}

TEST(QuietStderr, AskedForTheNoiseLetsItThrough) {
    const std::string seen = StderrOf([] {
        const QuietStderr quiet(false);
        Say("ALSA lib pcm.c: Unknown PCM default");
    });
    EXPECT_EQ(seen, "ALSA lib pcm.c: Unknown PCM default\n");
}

} // namespace
} // namespace engine
