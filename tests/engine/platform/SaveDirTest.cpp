/*
 * Checks how the default save folder is chosen from the environment, and what happens when no
 * usable data folder exists. The fixture gives each test its own temporary folder and remembers
 * the environment variables, so a test can point them anywhere and the destructor undoes it. Both
 * tests walk a table of settings and capture stderr around the call, because a warning is part of
 * the expected result.
 */
#include "engine/platform/SaveDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets the variables SDL reads for the data folder and puts them back afterwards.
class SaveDirFixture : public testing::Test {
protected:
    SaveDirFixture() {
        // The process id and test name keep concurrent runs apart; leftovers under the same name
        // are removed before the folder is made again.
        root = fs::temp_directory_path() /
               ("skyhop-savedir-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Values are copied into strings because a later setenv may invalidate the pointer getenv
        // returned. An unset variable is kept as nullopt, so it is unset again afterwards and not
        // left as an empty one.
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
            else
                saved.emplace_back(name, std::nullopt);
    }
    ~SaveDirFixture() override {
        for (const auto& [name, value] : saved)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        fs::remove_all(root);
    }
    static void Set(const char* name, const std::optional<fs::path>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(SaveDirFixture, IsTheAppFolderInTheUsersDataFolder) {
    struct Case {
        std::optional<fs::path> xdg;
        std::optional<fs::path> home;
        fs::path expected;
    };
    // XDG_DATA_HOME wins when both are set, and HOME is used only through its .local/share folder.
    // None of these folders exists beforehand, so the missing parents must be created too.
    const Case cases[] = {
        {root / "xdg", root / "home", root / "xdg" / "skyhop"},
        {std::nullopt, root / "home", root / "home" / ".local" / "share" / "skyhop"},
        {root / "made" / "on" / "demand", std::nullopt, root / "made" / "on" / "demand" / "skyhop"},
    };
    for (const Case& c : cases) {
        // Both variables are written for each case, nullopt included, so nothing carries over from
        // the case before.
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        testing::internal::CaptureStderr();
        const fs::path dir = DefaultSaveDir("skyhop");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(dir, c.expected);
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
    }
}

TEST_F(SaveDirFixture, FallsBackToTheWorkingFolderWithAWarning) {
    // The temporary stream closes at the end of this statement. A regular file cannot hold a
    // subfolder, so using it as the data folder makes creation fail.
    std::ofstream(root / "a-file") << "not a folder";
    struct Case {
        const char* name;
        std::optional<fs::path> xdg;
        std::optional<fs::path> home;
    };
    const Case cases[] = {
        {"no home at all", std::nullopt, std::nullopt},
        {"data folder cannot be made", root / "a-file", root / "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        testing::internal::CaptureStderr();
        const fs::path dir = DefaultSaveDir("skyhop");
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(dir, fs::path("./skyhop-save"));
        EXPECT_NE(warning.find("./skyhop-save"), std::string::npos) << warning;
        // One newline means a single warning line per call.
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    }
}

} // namespace
} // namespace engine
