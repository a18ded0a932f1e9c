/*
 * Exercises the key-value save store against real files in a temporary folder of its own for each
 * test. Values are set in memory, reach the SQLite file on Flush and are checked again after the
 * store is closed and reopened. Other tests break that path: a writer killed between flushes, a
 * file that cannot grow, damaged or foreign files, unusable locations and read-only files. A store
 * holds its folder while it lives, so a test must close one before it opens the next for writing.
 */
#include "engine/store/Store.h"

#include "../core/LogCatch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Floats are given by bit pattern so the table can name NaN payloads and signed zeros exactly.
using Sample = std::variant<int, std::uint32_t, std::string>;

// The type held by the value picks the setter to use and the getter that must return it.
struct Entry {
    std::string key;
    Sample value;
};

// None of these three defaults is a value the tests expect to read back, so a returned default
// cannot pass for a stored value.
constexpr int kIntDefault = 12345;
constexpr std::uint32_t kFloatDefaultBits = 0x7FC0BEEF; // a NaN with a payload, returned as is
const std::string kTextDefault = "(default)";

// Floats are compared as bits because NaN never equals itself and -0 equals 0, so a float
// comparison would fail on the first and miss a lost sign on the second.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}
float FloatDefault() {
    return std::bit_cast<float>(kFloatDefaultBits);
}

void Set(Store& store, const Entry& entry) {
    if (const int* i = std::get_if<int>(&entry.value)) {
        store.SetInt(entry.key, *i);
    } else if (const auto* bits = std::get_if<std::uint32_t>(&entry.value)) {
        store.SetFloat(entry.key, std::bit_cast<float>(*bits));
    } else {
        store.SetString(entry.key, std::get<std::string>(entry.value));
    }
}

// The key reads back exactly through its own type, and as the default through the others.
void ExpectHolds(const Store& store, const Entry& entry) {
    SCOPED_TRACE("key '" + entry.key + "'");
    EXPECT_TRUE(store.HasKey(entry.key));
    const int* i = std::get_if<int>(&entry.value);
    const auto* bits = std::get_if<std::uint32_t>(&entry.value);
    const auto* text = std::get_if<std::string>(&entry.value);
    // One of the three pointers is set and the other two are null, so two of these getters must
    // give their default back. A stored int 7 must not read as the float 7 or as the text "7".
    EXPECT_EQ(store.GetInt(entry.key, kIntDefault), i ? *i : kIntDefault);
    EXPECT_EQ(Bits(store.GetFloat(entry.key, FloatDefault())), bits ? *bits : kFloatDefaultBits);
    EXPECT_EQ(store.GetString(entry.key, kTextDefault), text ? *text : kTextDefault);
}

// Asks through all three types, since a leftover value of one type would look like a default to
// the other two getters.
void ExpectMissing(const Store& store, const std::string& key) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
    EXPECT_EQ(Bits(store.GetFloat(key, FloatDefault())), kFloatDefaultBits);
    EXPECT_EQ(store.GetString(key, kTextDefault), kTextDefault);
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The same size and seed give the same bytes on each run, so a failing case can be repeated. The
// unsigned arithmetic wraps by definition, and the byte comes from the top of the state, where
// such a generator varies best.
std::string Garbage(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Runs SQL on a file behind the store's back, to build files the store did not write.
void RunSql(const fs::path& file, const std::string& sql) {
    // Creates the file if there is none. A failed ASSERT here returns from this helper alone, so
    // the caller has to look at HasFatalFailure to stop as well.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the assertion waits until the
    // database is closed, so a failed statement does not leave the file open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A store file big enough to span many pages, closed so that everything is in the main file.
void WriteManyEntries(const fs::path& file) {
    auto store = Store::Open(file);
    // The values alone take 500 * 200 = 100,000 bytes, more than 24 blocks of 4096, which leaves
    // room to cut the file or overwrite a block in its middle.
    for (int i = 0; i < 500; ++i) {
        store->SetString("Entry" + std::to_string(i),
                         std::string(200, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store->Flush());
}

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Flushes while the file may not grow past 64 KiB, as on a full disk; nullopt when no cap can be
// set here. The tests run as root, where read-only permissions do not stop writes; a cap on file
// size does.
std::optional<bool> FlushUnderSizeCap(Store& store) {
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        return std::nullopt;
    }
    // Only the soft limit is lowered; the hard one stays, so the process may raise the soft one
    // again afterwards.
    rlimit capped = saved;
    capped.rlim_cur = 64 * 1024;
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the store can handle. It is set before the limit and put back
    // after the limit is lifted, so no write meets the cap with the default action in place.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const bool capApplied = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    const bool flushed = capApplied && store.Flush();
    if (capApplied) {
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    std::signal(SIGXFSZ, oldHandler);
    return capApplied ? std::optional<bool>(flushed) : std::nullopt;
}

// Gives each test a fresh folder and the path of the store file in it, with helpers to reopen that
// file and to find files that were moved aside.
class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so it needs this writable string rather
        // than a temporary one.
        std::string name = (fs::temp_directory_path() / "skyhop-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr) << std::strerror(errno);
        dir_ = name;
    }

    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up cannot hide the
        // result of the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return Store::FileIn(dir_); }

    // Opens the file again and fails the test if that printed anything (a set-aside or fallback).
    std::unique_ptr<Store> ReopenQuietly() const {
        // The caller must have closed its own store on the file: a second one would print that the
        // folder is taken. The capture must not be nested in another, as googletest allows one for
        // stderr at a time.
        testing::internal::CaptureStderr();
        auto store = Store::Open(File());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }

    // Damaged files moved aside, without the SQLite side files that moved with them.
    std::vector<fs::path> AsideFiles() const {
        // The folder is listed in no fixed order, so a caller expecting several files has to sort
        // what it compares.
        std::vector<fs::path> found;
        const std::string prefix = File().filename().string() + ".damaged-";
        for (const auto& item : fs::directory_iterator(dir_)) {
            const std::string name = item.path().filename().string();
            const bool side =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with(prefix) && !side) {
                found.push_back(item.path());
            }
        }
        return found;
    }

    fs::path dir_;
};

TEST_F(StoreTest, ValuesRoundTripExactlyThroughTheFile) {
    // The bit patterns are those a careless path would change: -0 compares equal to 0, and a
    // signaling NaN can turn quiet when it is converted. Strings with a NUL byte are given with
    // their length, because the constructor from a plain literal would stop at the NUL.
    const std::vector<Entry> entries = {
        {"IntMin", std::numeric_limits<int>::min()},
        {"IntMax", std::numeric_limits<int>::max()},
        {"IntZero", 0},
        {"IntMinusOne", -1},
        {"NegativeZero", 0x80000000u},
        {"SmallestDenormal", 0x00000001u},
        {"NegativeLargestDenormal", 0x807FFFFFu},
        {"PlusInfinity", Bits(std::numeric_limits<float>::infinity())},
        {"MinusInfinity", Bits(-std::numeric_limits<float>::infinity())},
        {"QuietNanPayload", 0x7FC12345u},
        {"SignalingNanPayload", 0x7F800001u},
        {"NegativeNanAllOnes", 0xFFFFFFFFu},
        {"FloatMax", Bits(std::numeric_limits<float>::max())},
        {"PointOne", Bits(0.1f)},
        {"EmptyText", std::string()},
        {"TextLooksLikeNumber", std::string("42")},
        {"TextWithQuotes", std::string("it's \"quoted\"")},
        {"TextWithSql", std::string("x'); DELETE FROM entries; --")},
        {"Unicode", std::string("h\xC3\xB6he \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\xA6")},
        {"EmbeddedNul", std::string("a\0b", 3)},
        {"LongText", std::string(200000, 'z')},
        {"it's", 1},
        {"a;b", 2},
        {"'; DROP TABLE entries; --", std::string("still here")},
        {"\"double\"", 0x3F800000u},
        {"", 3},
        {std::string("nul\0key", 7), 4},
        {"\xE9\x9B\xB2 cloud", std::string("key in unicode")},
    };

    auto store = Store::Open(File());
    ASSERT_TRUE(store->IsPersistent());
    for (const Entry& entry : entries) {
        Set(*store, entry);
    }
    for (const Entry& entry : entries) {
        ExpectHolds(*store, entry); // before any flush, from memory
    }
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnflushedChanges());
    // Closes the file first, so what is read next comes from disk and not from this store's
    // memory.
    store.reset();

    store = ReopenQuietly();
    for (const Entry& entry : entries) {
        ExpectHolds(*store, entry);
    }
    // Were the key stored only up to its NUL byte, it would be found under this shorter name.
    ExpectMissing(*store, "nul"); // the key with a NUL byte was not cut short
}

TEST_F(StoreTest, MissingKeysGiveDefaultsAndWriteNothing) {
    const std::vector<std::string> keys = {"Never", "", "it's", "LevelNow"};
    auto store = Store::Open(File());
    for (const std::string& key : keys) {
        ExpectMissing(*store, key);
    }
    // Deleting a key that was never there is no change, so nothing waits for a flush.
    store->DeleteKey("Never");
    EXPECT_FALSE(store->HasUnflushedChanges());
    ASSERT_TRUE(store->Flush());
    store.reset();

    store = ReopenQuietly();
    for (const std::string& key : keys) {
        ExpectMissing(*store, key);
    }
}

TEST_F(StoreTest, SettingAnotherTypeReplacesTheValue) {
    const std::vector<Sample> kinds = {7, Bits(2.5f), std::string("seven")};
    std::vector<Entry> finals;
    auto store = Store::Open(File());
    // Runs the six ordered pairs of different types, each under its own key: "Key01" goes from the
    // int 7 to the float 2.5.
    for (std::size_t from = 0; from < kinds.size(); ++from) {
        for (std::size_t to = 0; to < kinds.size(); ++to) {
            if (from == to) {
                continue;
            }
            const std::string key = "Key" + std::to_string(from) + std::to_string(to);
            Set(*store, {key, kinds[from]});
            // Puts the first value in the file, so the second has to replace a stored row and not
            // just a pending change.
            ASSERT_TRUE(store->Flush());
            // Remembers what each key should hold at the end, to check it again after reopening.
            finals.push_back({key, kinds[to]});
            Set(*store, finals.back());
            ExpectHolds(*store, finals.back());
        }
    }
    ASSERT_TRUE(store->Flush());
    store.reset();

    store = ReopenQuietly();
    for (const Entry& entry : finals) {
        ExpectHolds(*store, entry);
    }
}

TEST_F(StoreTest, DeletesReachTheFileOnFlush) {
    auto store = Store::Open(File());
    store->SetInt("Gone", 1);
    store->SetInt("Kept", 2);
    store->SetString("Back", "old");
    ASSERT_TRUE(store->Flush());

    store->DeleteKey("Gone");
    ExpectMissing(*store, "Gone");
    store->SetInt("Brief", 5); // never reaches the file
    store->DeleteKey("Brief");
    // A delete followed by a set before the same flush: the later call wins, and the key comes
    // back as an int although the file held text.
    store->DeleteKey("Back");
    store->SetInt("Back", 3);
    EXPECT_TRUE(store->HasUnflushedChanges());
    ASSERT_TRUE(store->Flush());
    store.reset();

    store = ReopenQuietly();
    ExpectMissing(*store, "Gone");
    ExpectMissing(*store, "Brief");
    ExpectHolds(*store, {"Kept", 2});
    ExpectHolds(*store, {"Back", 3});
}

TEST_F(StoreTest, ChangesNotFlushedAreLostWhenTheStoreCloses) {
    auto store = Store::Open(File());
    store->SetInt("LevelNow", 1);
    store->SetString("Kept", "yes");
    ASSERT_TRUE(store->Flush());

    store->SetInt("LevelNow", 2);
    store->SetFloat("New", 1.5f);
    store->DeleteKey("Kept");
    // Closing does not flush, so the pending set, the new key and the delete are all dropped
    // together.
    store.reset();

    store = ReopenQuietly();
    ExpectHolds(*store, {"LevelNow", 1});
    ExpectHolds(*store, {"Kept", std::string("yes")});
    ExpectMissing(*store, "New");
}

TEST_F(StoreTest, OpenCreatesMissingFolders) {
    // Neither of the two folders exists yet, so more than one level has to be created.
    const fs::path file = Store::FileIn(dir_ / "saves" / "player");
    auto store = Store::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("LevelNow", 9);
    ASSERT_TRUE(store->Flush());
    store.reset();

    EXPECT_TRUE(fs::is_regular_file(file));
    store = Store::Open(file);
    ExpectHolds(*store, {"LevelNow", 9});
}

// Reads exactly one int from the pipe; false once the writer is gone and the pipe is empty.
bool ReadReport(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    // A read from a pipe may return fewer bytes than asked for or be interrupted by a signal, so
    // the bytes are gathered until the int is whole. A result of 0 means that no write end is open
    // any more.
    while (got < sizeof value) {
        const ssize_t n = read(fd, out + got, sizeof value - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The child: commits a rising counter as three keys per flush, reporting each flush that
// returned true. It only ends by being killed.
[[noreturn]] void RunWriter(const fs::path& file, int report) {
    auto store = Store::Open(file);
    // Goes on from the level in the file, so the counter keeps rising over several writers on the
    // same file. All values stay below 2^24, where a float holds them and their halves exactly.
    for (int i = store->GetInt("LevelNow", 0) + 1; i < 1000000; ++i) {
        store->SetInt("LevelNow", i);
        store->SetString("LevelNowText", std::to_string(i));
        store->SetFloat("LevelNowHalf", static_cast<float>(i) * 0.5f);
        if (!store->Flush()) {
            // _exit ends the child without running exit handlers or flushing stream buffers copied
            // from the test process. The codes tell the reason: 2 for a failed flush, 3 for a
            // report that could not be sent, 4 for a counter that ran out.
            _exit(2);
        }
        // Sent only after Flush has returned true; a report sent earlier would promise a level
        // that a kill could still lose.
        if (write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(3);
        }
    }
    _exit(4);
}

TEST_F(StoreTest, KilledWriterLeavesEveryReportedFlush) {
    // When to kill the writer: after this many reports were read, plus a pause.
    struct Kill {
        int afterReports;
        int extraDelayUs; // lets the kill land at other points of the next flush
    };
    const Kill kills[] = {{1, 0}, {2, 300}, {7, 0}, {20, 50}, {60, 0}, {120, 2000}};

    // All rounds use the same file, so each one also checks that a new writer can carry on from
    // what the last kill left.
    for (const Kill& plan : kills) {
        SCOPED_TRACE("kill after " + std::to_string(plan.afterReports) + " flushes + " +
                     std::to_string(plan.extraDelayUs) + " us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(File(), fds[1]);
        }
        // The parent must drop its copy of the write end, or the pipe would never report its end
        // and the draining loop below would wait forever.
        close(fds[1]);

        int reported = 0;
        int seen = 0;
        // Stops at the planned count or when the writer is gone; the second case leaves seen too
        // low and is caught by the assertion further down.
        for (int value = 0; seen < plan.afterReports && ReadReport(fds[0], value); ++seen) {
            reported = value;
        }
        if (plan.extraDelayUs > 0) {
            usleep(static_cast<useconds_t>(plan.extraDelayUs));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        // Once the child has been waited for, its write end is closed, so draining the pipe ends
        // at the last report it sent.
        waitpid(pid, &status, 0);
        for (int value = 0; ReadReport(fds[0], value);) {
            reported = value; // flushes that finished between our read and the kill
        }
        close(fds[0]);
        // A writer that left through one of its exit codes was not killed, so its round would
        // prove nothing about kills.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped by itself with status " << WEXITSTATUS(status);
        ASSERT_EQ(seen, plan.afterReports);

        auto store = ReopenQuietly();
        const int level = store->GetInt("LevelNow", -1);
        // The flush in progress at the kill may have committed without being reported.
        EXPECT_GE(level, reported);
        // With 7 as the last report the file may hold 7, or 8 if the kill came after the commit
        // but before the report. A higher level would mean a commit without its report, which the
        // writer's order rules out.
        EXPECT_LE(level, reported + 1);
        // All three keys come from the same flush: none of it is half applied.
        EXPECT_EQ(store->GetString("LevelNowText", ""), std::to_string(level));
        // Exact bits are expected, as both sides compute the same half of the same level.
        EXPECT_EQ(Bits(store->GetFloat("LevelNowHalf", -1.0f)),
                  Bits(static_cast<float>(level) * 0.5f));
        EXPECT_TRUE(AsideFiles().empty());
    }
}

TEST_F(StoreTest, FailedFlushKeepsChangesForRetry) {
    auto store = Store::Open(File());
    store->SetInt("LevelNow", 3);
    store->SetString("Old", "x");
    ASSERT_TRUE(store->Flush());

    // 1,048,576 bytes against a cap of 65,536, so the write has to fail however it is split up.
    const std::string replay(1 << 20, 'r');
    store->SetString("Replay", replay);
    store->SetInt("LevelNow", 4);
    // A pending delete beside two pending sets: the failed flush must keep both kinds.
    store->DeleteKey("Old");

    // The log cannot grow to hold the 1 MiB value.
    testing::internal::CaptureStderr();
    const std::optional<bool> flushed = FlushUnderSizeCap(*store);
    // The capture ends before the skip below, so a skipped test does not leave stderr redirected.
    const std::string error = testing::internal::GetCapturedStderr();
    if (!flushed) {
        GTEST_SKIP() << "cannot cap the file size here";
    }

    EXPECT_FALSE(*flushed);
    // The line has to name the file, and the next check allows no second line.
    EXPECT_NE(error.find(File().string()), std::string::npos) << error;
    EXPECT_EQ(CountLines(error), 1) << error;
    EXPECT_TRUE(store->HasUnflushedChanges());
    ExpectHolds(*store, {"Replay", replay});
    ExpectHolds(*store, {"LevelNow", 4});
    ExpectMissing(*store, "Old");

    // The file still holds the last good flush, and nothing of the failed one. The folder is
    // this store's while it lives: a second one reads the file but may not write it.
    {
        testing::internal::CaptureStderr();
        auto other = Store::Open(File());
        const std::string locked = testing::internal::GetCapturedStderr();
        EXPECT_NE(locked.find("another copy of the game"), std::string::npos) << locked;
        EXPECT_TRUE(other->CannotSave());
        ExpectHolds(*other, {"LevelNow", 3});
        ExpectHolds(*other, {"Old", std::string("x")});
        ExpectMissing(*other, "Replay");
    }

    // The cap is lifted by now, so the same pending changes go through without being set again.
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnflushedChanges());
    store.reset();
    store = ReopenQuietly();
    ExpectHolds(*store, {"Replay", replay});
    ExpectHolds(*store, {"LevelNow", 4});
    ExpectMissing(*store, "Old");
}

// Trouble on opening reaches the engine's log, one line each: a damaged file set aside is a
// warning, since the game goes on with fresh progress in a fresh file; a file that cannot be
// used is an error, since progress will not be kept this session.
TEST_F(StoreTest, ReportsTroubleOnOpeningThroughTheLogByLevel) {
    // A way to spoil the location, with the level and the opening words of the one log line it
    // must cause.
    struct Trouble {
        std::string name;
        std::function<fs::path(const fs::path& dir)> make; // returns the file to open
        LogLevel level;
        std::string start; // the line's start, before the file's path
    };
    const std::vector<Trouble> troubles = {
        {"damaged file",
         [](const fs::path& dir) {
             WriteBytes(Store::FileIn(dir), Garbage(4096, 7));
             return Store::FileIn(dir);
         },
         LogLevel::Warning, "[store] moved unreadable save file "},
        {"folder is a file",
         [](const fs::path& dir) {
             WriteBytes(dir / "blocker", "keep me");
             return Store::FileIn(dir / "blocker");
         },
         LogLevel::Error, "[store] cannot use save file "},
    };
    for (const Trouble& trouble : troubles) {
        SCOPED_TRACE(trouble.name);
        const fs::path where = dir_ / trouble.name;
        // Each case gets its own folder, so the remains of one cannot trouble the next.
        fs::create_directories(where);
        const fs::path file = trouble.make(where);
        // Set up after the trouble has been made and before Open, so it is in place for the lines
        // that opening writes.
        testing_log::LogCatch caught;
        auto store = Store::Open(file);
        ASSERT_EQ(caught.lines.size(), 1u);
        EXPECT_EQ(caught.lines[0].first, trouble.level);
        EXPECT_TRUE(caught.lines[0].second.starts_with(trouble.start + file.string()))
            << caught.lines[0].second;
    }
}

// The changes are kept for the next flush, but for now they are not saved: an error.
TEST_F(StoreTest, FailedFlushIsAnErrorOfTheLog) {
    auto store = Store::Open(File());
    // A single large value, which is also why the message must count exactly 1 unsaved change.
    store->SetString("Replay", std::string(1 << 20, 'r'));
    testing_log::LogCatch caught;
    const std::optional<bool> flushed = FlushUnderSizeCap(*store);
    if (!flushed) {
        GTEST_SKIP() << "cannot cap the file size here";
    }
    EXPECT_FALSE(*flushed);
    ASSERT_EQ(caught.lines.size(), 1u);
    EXPECT_EQ(caught.lines[0].first, LogLevel::Error);
    EXPECT_TRUE(caught.lines[0].second.starts_with("[store] could not save progress to " +
                                                   File().string() + " ("))
        << caught.lines[0].second;
    EXPECT_TRUE(caught.lines[0].second.ends_with("); keeping 1 unsaved changes for the next flush"))
        << caught.lines[0].second;
}

// One way to spoil a store file. The make function runs on the path in the test's own folder and
// may use assertions, which end only that function.
struct Damage {
    std::string name;
    std::function<void(const fs::path& file)> make;
    std::string wal; // a leftover log next to the file, if not empty
};

// googletest finds this overload by the argument's type and prints the case name; without it, it
// would dump the bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// StoreTest brings the folder and the helpers, WithParamInterface brings GetParam.
class DamagedFileTest : public StoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    const Damage& damage = GetParam();
    damage.make(File());
    // An assertion that failed inside make has only left make, so the test has to stop itself
    // here.
    if (HasFatalFailure()) {
        return;
    }
    const fs::path wal = fs::path(File().string() + "-wal");
    if (!damage.wal.empty()) {
        WriteBytes(wal, damage.wal);
    }
    // Read before Open, which moves the file away and puts a new one at the same path.
    const std::string original = ReadBytes(File());

    testing::internal::CaptureStderr();
    auto store = Store::Open(File());
    const std::string message = testing::internal::GetCapturedStderr();

    const std::vector<fs::path> aside = AsideFiles();
    // Must be fatal, as the lines below read the first element.
    ASSERT_EQ(aside.size(), 1u);
    // Compared without EXPECT_EQ, which would print kilobytes of binary on a mismatch.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file is not the original";
    if (!damage.wal.empty()) {
        EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == damage.wal)
            << "the leftover log did not move with its file";
    }
    EXPECT_NE(message.find(File().string()), std::string::npos) << message;
    // The message has to give the old path and the new one, so that a player can find the moved
    // file.
    EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;
    EXPECT_EQ(CountLines(message), 1) << message;

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasUnflushedChanges());
    // These keys are ones that the damaged files below hold. Nothing is salvaged from a file set
    // aside, not even its readable entries.
    ExpectMissing(*store, "Entry1");
    ExpectMissing(*store, "Name");
    store->SetInt("LevelNow", 2);
    ASSERT_TRUE(store->Flush());
    store.reset();

    store = ReopenQuietly();
    ExpectHolds(*store, {"LevelNow", 2});
    // Still one: the fresh file was accepted on reopening and not set aside in its turn.
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFileTest,
    testing::Values(
        Damage{"GarbageBytes", [](const fs::path& f) { WriteBytes(f, Garbage(4096, 1)); }, {}},
        Damage{"ShortText", [](const fs::path& f) { WriteBytes(f, "not a save file\n"); }, {}},
        Damage{"GarbageWithLeftoverLog", [](const fs::path& f) { WriteBytes(f, Garbage(8192, 2)); },
               Garbage(5000, 3)},
        Damage{"TruncatedDatabase",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // The front half is left untouched, header included, so the file still begins
                   // like a database and the missing half has to be noticed.
                   fs::resize_file(f, fs::file_size(f) / 2);
               },
               {}},
        Damage{"OverwrittenPage",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   std::string bytes = ReadBytes(f);
                   // Guards the replacement below, which needs a third block to overwrite.
                   ASSERT_GT(bytes.size(), 3u * 4096u);
                   // Overwrites bytes 8192 to 12287. The first block with the file header stays
                   // intact, so a look at the header alone would not find the damage.
                   bytes.replace(2 * 4096, 4096, Garbage(4096, 4));
                   WriteBytes(f, bytes);
               },
               {}},
        Damage{"UnrelatedDatabase",
               [](const fs::path& f) {
                   // A sound database that belongs to something else; it must be moved and not
                   // have the store's table added to it.
                   RunSql(f, "CREATE TABLE scores(Name TEXT, points INTEGER);"
                             "INSERT INTO scores VALUES('Name', 10);");
               },
               {}},
        Damage{"EntriesWithWrongColumns",
               [](const fs::path& f) {
                   // The table has the expected name but lacks the kind column.
                   RunSql(f, "CREATE TABLE entries(key TEXT PRIMARY KEY, value);"
                             "INSERT INTO entries VALUES('Name', 'x');"
                             "PRAGMA user_version=1;");
               },
               {}},
        Damage{"MalformedEntry",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // One bad row among 500 good ones is enough to set the whole file aside. The
                   // kind column is 1 here, and the value is text where a number belongs.
                   RunSql(f, "INSERT INTO entries VALUES('Name', 1, 'not float bits');");
               },
               {}},
        Damage{"UnknownKind",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // A 9 in the kind column matches no type the store can return.
                   RunSql(f, "INSERT INTO entries VALUES('Name', 9, 0);");
               },
               {}},
        Damage{"IntOutOfRange",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // 4294967296 is 2^32, which fits SQLite's 64-bit integers but not an int; cut
                   // down to 32 bits it would quietly read as 0.
                   RunSql(f, "INSERT INTO entries VALUES('Name', 0, 4294967296);");
               },
               {}},
        // Right column names, but not the table this game makes.
        Damage{"EntriesWithoutTheKeyConstraint",
               [](const fs::path& f) {
                   // Without the primary key the same name can be stored twice, as here with 1 and
                   // 2, and nothing says which value counts.
                   RunSql(f, "CREATE TABLE entries(key TEXT NOT NULL, kind INTEGER NOT NULL,"
                             " value NOT NULL);"
                             "INSERT INTO entries VALUES('Name', 0, 1);"
                             "INSERT INTO entries VALUES('Name', 0, 2);"
                             "PRAGMA user_version=1;");
               },
               {}},
        Damage{"TriggerThatWipesEveryFlush",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // The rows in this file are all readable. With the trigger kept, though, each
                   // insert would empty the table, and a flush could succeed while saving nothing.
                   RunSql(f, "CREATE TRIGGER wipe AFTER INSERT ON entries"
                             " BEGIN DELETE FROM entries; END;");
               },
               {}},
        Damage{"ViewBesideTheTable",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // The view does not touch the stored entries, but a schema with more in it than
                   // the store's own table is refused as well.
                   RunSql(f, "CREATE VIEW everything AS SELECT * FROM entries;");
               },
               {}},
        Damage{"CheckThatRefusesEveryWrite",
               [](const fs::path& f) {
                   // The file would open as an empty store, but the check turns down a kind of 0
                   // or above, so the failure would only show at the first flush.
                   RunSql(f, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL,"
                             " kind INTEGER NOT NULL, value NOT NULL CHECK(kind < 0));"
                             "PRAGMA user_version=1;");
               },
               {}},
        Damage{"ExtraIndex",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // An index changes no values either; like the view, it is an object the store
                   // did not make.
                   RunSql(f, "CREATE INDEX byKind ON entries(kind);");
               },
               {}},
        // A log holding real progress beside an empty file: both go aside, together.
        Damage{"EmptyFileBesideALog", [](const fs::path& f) { WriteBytes(f, ""); },
               Garbage(4096, 5)},
        Damage{"NewerSchemaVersion",
               [](const fs::path& f) {
                   WriteManyEntries(f);
                   // The store wrote this file itself and the version number is the only thing
                   // changed, so the number alone must lead to the file being set aside.
                   RunSql(f, "PRAGMA user_version=2;");
               },
               {}}),
    [](const testing::TestParamInfo<Damage>& param) { return param.param.name; });

TEST_F(StoreTest, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
    std::vector<std::string> contents;
    // Each round puts new garbage over the fresh file of the round before, whose store is closed
    // when its loop body ends. Three aside files must remain, one for each seed from 100 to 102.
    for (std::uint32_t round = 0; round < 3; ++round) {
        contents.push_back(Garbage(4096, 100 + round));
        WriteBytes(File(), contents.back());
        testing::internal::CaptureStderr();
        auto store = Store::Open(File());
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(store->IsPersistent());
    }

    std::vector<std::string> aside;
    for (const fs::path& file : AsideFiles()) {
        aside.push_back(ReadBytes(file));
    }
    // Both lists are sorted because the folder's order says nothing about which round a file came
    // from.
    std::sort(contents.begin(), contents.end());
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(aside, contents);
}

TEST_F(StoreTest, UnusableLocationFallsBackToMemory) {
    // A place where no store file can be opened, with the number of files and folders that must
    // still be there afterwards, those inside subfolders included.
    struct Location {
        std::string name;
        std::function<fs::path(const fs::path& dir)> make; // returns the file to open
        std::size_t itemsInTheWay;
    };
    const std::vector<Location> locations = {
        {"folder is a file",
         [](const fs::path& dir) {
             WriteBytes(dir / "blocker", "keep me");
             return Store::FileIn(dir / "blocker");
         },
         1},
        {"file is a folder",
         [](const fs::path& dir) {
             // A folder stands where the store file should be. It counts as one item and the file
             // inside it as the second.
             fs::create_directories(Store::FileIn(dir));
             WriteBytes(Store::FileIn(dir) / "inside", "keep me");
             return Store::FileIn(dir);
         },
         2},
    };

    for (const Location& location : locations) {
        SCOPED_TRACE(location.name);
        const fs::path where = dir_ / location.name;
        fs::create_directories(where);
        const fs::path file = location.make(where);

        testing::internal::CaptureStderr();
        auto store = Store::Open(file);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_EQ(CountLines(message), 1) << message;
        EXPECT_FALSE(store->IsPersistent());

        store->SetInt("LevelNow", 5);
        ExpectHolds(*store, {"LevelNow", 5});
        // Nothing reaches a file: no flush may say it did.
        EXPECT_TRUE(store->CannotSave());
        // This store was asked to keep progress and cannot, so Flush reports failure, unlike a
        // store from OpenInMemory, whose flush succeeds.
        EXPECT_FALSE(store->Flush());
        ExpectHolds(*store, {"LevelNow", 5});

        // Whatever was in the way is left alone.
        std::vector<fs::path> items;
        // Runs while the store is still open, so a side file or a fresh store left in this place
        // would raise the count.
        for (const auto& item : fs::recursive_directory_iterator(where)) {
            items.push_back(item.path());
        }
        EXPECT_EQ(items.size(), location.itemsInTheWay);
        for (const fs::path& item : items) {
            if (fs::is_regular_file(item)) {
                EXPECT_EQ(ReadBytes(item), "keep me");
            }
        }
    }
}

// A save file the player may not write, made so for root too (the tests' user, which file
// permissions do not stop): each way makes the next open of the file read-only, or says why it
// cannot here.
class ReadOnlySaveFile {
public:
    // Virtual because the test deletes the object through a pointer to this base.
    virtual ~ReadOnlySaveFile() = default;
    virtual std::optional<std::string> Apply(const fs::path& file) = 0; // why not, or nothing
    // Called after an Apply that worked and once the store is closed; it makes the file writable
    // again for the checks and the clean-up that follow.
    virtual void Undo(const fs::path& file) = 0;
};

// SQLite's own read-only open, as its Unix layer falls back to when the system refuses to open
// the file for writing: a layer over the default one that opens the main file read-only.
class SqliteOpensReadOnly : public ReadOnlySaveFile {
public:
    std::optional<std::string> Apply(const fs::path&) override {
        real_ = sqlite3_vfs_find(nullptr);
        if (!real_)
            return "no SQLite file layer";
        // Copies the default layer's whole table of functions, so that everything except opening a
        // file works as before.
        layer_ = *real_;
        layer_.zName = "skyhop-test-read-only";
        layer_.pAppData = real_;
        layer_.xOpen = [](sqlite3_vfs* self, const char* name, sqlite3_file* file, int flags,
                          int* outFlags) {
            // Hands the call to the real layer with its own struct, since the copy's pAppData now
            // points at that layer and no longer holds what the real one keeps there.
            auto* real = static_cast<sqlite3_vfs*>(self->pAppData);
            // Changes the flags for the main database file only; logs and other side files are
            // opened as SQLite asked. Create is removed along with read-write because SQLite does
            // not accept it together with read-only.
            if (flags & SQLITE_OPEN_MAIN_DB)
                flags =
                    (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            return real->xOpen(real, name, file, flags, outFlags);
        };
        // The 1 makes this the default layer, used by opens that name no other. SQLite keeps the
        // pointer, so this object must live until Undo.
        if (sqlite3_vfs_register(&layer_, 1) != SQLITE_OK)
            return "the layer could not be registered";
        return std::nullopt;
    }
    void Undo(const fs::path&) override {
        sqlite3_vfs_unregister(&layer_);
        // Makes the real layer the default again; without this, later tests in the process could
        // open their files through another layer or through none.
        sqlite3_vfs_register(real_, 1);
    }

private:
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs layer_{};
};

// The file system's immutable flag (chattr +i), which stops root too, where the file system
// and the process's capabilities allow it.
class ImmutableFile : public ReadOnlySaveFile {
public:
    std::optional<std::string> Apply(const fs::path& file) override {
        return SetImmutable(file, true);
    }
    void Undo(const fs::path& file) override { SetImmutable(file, false); }

private:
    static std::optional<std::string> SetImmutable(const fs::path& file, bool on) {
        // Read access is enough to change the flags, and it still works on an immutable file,
        // which could not be opened for writing when the flag is to be taken off.
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::string("cannot open the file: ") + std::strerror(errno);
        int flags = 0;
        std::optional<std::string> why;
        // The current flags are read first and a single bit is changed, so the file's other flags
        // survive.
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            why = std::string("no file flags here: ") + std::strerror(errno);
        } else {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
                why = std::string("the immutable flag cannot be set: ") + std::strerror(errno);
        }
        // Closed after the error text has been built, because close may change errno.
        close(fd);
        return why;
    }
};

// Holds a maker and not an object, so each test gets a helper with no state left from another.
struct ReadOnlyWay {
    const char* name;
    std::function<std::unique_ptr<ReadOnlySaveFile>()> make;
};

void PrintTo(const ReadOnlyWay& way, std::ostream* os) {
    *os << way.name;
}

class ReadOnlySaveFileTest : public StoreTest, public testing::WithParamInterface<ReadOnlyWay> {};

// The file holds level 2: the game plays on it, says progress is not kept, and no flush may say
// otherwise; the file keeps its bytes.
TEST_P(ReadOnlySaveFileTest, IsReadAndPlayedOnButNeverWritten) {
    {
        // The inner block closes the store before the file is made read-only, so the progress is
        // in the main file and the folder is free for the next open.
        auto store = Store::Open(File());
        store->SetInt("LevelNow", 2);
        store->SetFloat("TotalScore", 1500.0f);
        ASSERT_TRUE(store->Flush());
    }
    const std::string before = ReadBytes(File());
    const std::unique_ptr<ReadOnlySaveFile> way = GetParam().make();
    // A failed Apply has changed nothing, so the test can leave here without Undo.
    if (const std::optional<std::string> why = way->Apply(File()))
        GTEST_SKIP() << GetParam().name << " is not available here: " << *why;
    std::string message;
    {
        testing::internal::CaptureStderr();
        auto store = Store::Open(File());
        message = testing::internal::GetCapturedStderr();
        // Until Undo the checks are EXPECT and not ASSERT: an early return would leave an
        // immutable file that TearDown cannot remove, or the read-only layer as the default.
        EXPECT_EQ(store->GetInt("LevelNow", 0), 2);
        EXPECT_EQ(store->GetFloat("TotalScore", 0), 1500.0f);
        EXPECT_TRUE(store->CannotSave());
        store->SetInt("LevelNow", 3);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->GetInt("LevelNow", 0), 3) << "play goes on with the new value";
    }
    // The store above is closed by the end of its block, so nothing has the file open through the
    // read-only way when it is lifted.
    way->Undo(File());
    EXPECT_NE(message.find("is read-only; playing on its progress, but progress will not be "
                           "kept this session"),
              std::string::npos)
        << message;
    EXPECT_EQ(CountLines(message), 1) << message;
    EXPECT_TRUE(AsideFiles().empty()) << "a read-only file is not damaged";
    // Compares the whole file, so even a change to its header made by opening it would be found.
    EXPECT_EQ(ReadBytes(File()), before);
    auto store = ReopenQuietly();
    // The 3 set during play lived only in that store's memory; the file still gives 2.
    EXPECT_EQ(store->GetInt("LevelNow", 0), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Store, ReadOnlySaveFileTest,
    testing::Values(ReadOnlyWay{"SqliteOpensReadOnly",
                                [] { return std::make_unique<SqliteOpensReadOnly>(); }},
                    ReadOnlyWay{"ImmutableFile", [] { return std::make_unique<ImmutableFile>(); }}),
    [](const testing::TestParamInfo<ReadOnlyWay>& param) { return std::string(param.param.name); });

// Not persistent, and yet Flush returns true: a caller who asked for memory has nothing that
// failed to be saved.
TEST_F(StoreTest, InMemoryStoreNeedsNoFile) {
    auto store = Store::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    store->SetString("Name", "pilot");
    EXPECT_TRUE(store->HasUnflushedChanges());
    EXPECT_TRUE(store->Flush());
    ExpectHolds(*store, {"Name", std::string("pilot")});
    store->DeleteKey("Name");
    ExpectMissing(*store, "Name");
}

} // namespace
} // namespace engine
