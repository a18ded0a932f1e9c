/*
 * Sends lines through the log and checks what reaches its sink, which LogCatch turns into a vector
 * of level and text pairs. The sink and the threshold belong to the whole process, so each test
 * holds its own catcher and lets its destructor put both back. A test that needs a certain
 * threshold sets it after making the catcher, which has by then saved the old one.
 */
#include "engine/core/Log.h"

#include "LogCatch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

using testing_log::LogCatch;

TEST(Log, PassesTheLevelsUpToItsThreshold) {
    struct Case {
        LogLevel threshold;
        LogLevel level;
        bool passes;
    };
    const Case cases[] = {
        {LogLevel::Error, LogLevel::Error, true},     {LogLevel::Error, LogLevel::Warning, false},
        {LogLevel::Warning, LogLevel::Warning, true}, {LogLevel::Warning, LogLevel::Info, false},
        {LogLevel::Info, LogLevel::Error, true},      {LogLevel::Info, LogLevel::Debug, false},
        {LogLevel::Debug, LogLevel::Debug, true},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the lines start empty and the threshold of the last
        // case is undone.
        LogCatch caught;
        Log::SetThreshold(c.threshold);
        Log::Write(c.level, "line");
        EXPECT_EQ(Log::Enabled(c.level), c.passes);
        ASSERT_EQ(caught.lines.size(), c.passes ? 1u : 0u)
            << static_cast<int>(c.threshold) << " / " << static_cast<int>(c.level);
        if (c.passes) {
            EXPECT_EQ(caught.lines[0].first, c.level);
        }
    }
}

TEST(Log, BuildsALineFromItsPiecesAndSendsItOnce) {
    LogCatch caught;
    Log::SetThreshold(LogLevel::Info);
    // The temporary dies at the semicolon, so the line must have been sent by the time the count
    // is read.
    LogLine(LogLevel::Warning) << "sprite '"
                               << "hero"
                               << "': " << 64 << " x " << 32.5;
    ASSERT_EQ(caught.lines.size(), 1u);
    EXPECT_EQ(caught.lines[0],
              std::make_pair(LogLevel::Warning, std::string("sprite 'hero': 64 x 32.5")));
}

// Counts how often it is written into a stream.
struct Counted {
    int* count;
};

std::ostream& operator<<(std::ostream& out, const Counted& c) {
    ++*c.count;
    return out << "counted";
}

TEST(Log, FormatsNothingOfADroppedLine) {
    LogCatch caught;
    Log::SetThreshold(LogLevel::Warning);
    int written = 0;
    LogLine(LogLevel::Debug) << "dropped " << Counted{&written};
    LogLine(LogLevel::Error) << "kept " << Counted{&written};
    EXPECT_EQ(written, 1);
    ASSERT_EQ(caught.lines.size(), 1u);
    EXPECT_EQ(caught.lines[0].second, "kept counted");
}

TEST(Log, GivesBackTheSinkItReplaces) {
    LogCatch outer;
    {
        // Its destructor hands the sink back to outer at the closing brace; outer therefore holds
        // one line, not two.
        LogCatch inner;
        Log::Error("to the inner");
    }
    Log::Error("to the outer");
    ASSERT_EQ(outer.lines.size(), 1u);
    EXPECT_EQ(outer.lines[0].second, "to the outer");
}

TEST(Log, KeepsLinesFromManyThreadsWhole) {
    LogCatch caught;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                LogLine(LogLevel::Warning) << "thread " << t << " line " << i;
        });
    for (std::thread& thread : threads)
        thread.join();
    // Four threads of 100 lines each. The catcher appends without a lock of its own, so the log
    // must call its sink from one thread at a time.
    ASSERT_EQ(caught.lines.size(), 400u);
    for (const auto& [level, line] : caught.lines)
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

} // namespace
} // namespace engine
