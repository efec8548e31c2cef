/*
 * Tests SqliteDatabase: values bound as parameters keep their types and text forms, failures are
 * logged and reported, and the database file with its rollback journal, WAL and shared-memory
 * files is made owner-only. Each test opens its own database, either in memory or in a scratch
 * folder.
 */
#include "platform/core/Log.h"
#include "platform/core/SqliteDatabase.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

TEST(SqliteDatabaseTest, BoundValuesRoundTripWithTheirTypes) {
    auto database = core::SqliteDatabase::open(":memory:");
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->execute("CREATE TABLE t (i INTEGER, r REAL, s TEXT, n TEXT)"));
    // Quotes and a second statement inside a value; bound as a parameter, it must be stored and
    // matched as plain text.
    const std::string quoted = "it's \"x\"; DROP TABLE t; --";
    // 4102444800 is above the 32-bit signed maximum, so it must be bound as a 64-bit integer; an
    // empty Cell binds NULL.
    ASSERT_TRUE(database->execute("INSERT INTO t VALUES (?, ?, ?, ?)",
                                  {int64_t{4102444800}, 1.5, quoted, core::SqliteDatabase::Cell{}}));

    auto rows = database->query("SELECT * FROM t WHERE s = ?", {quoted});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer("i"), 4102444800);
    EXPECT_EQ(std::get<double>(rows[0].cell("r")), 1.5);
    // text converts any stored type: the REAL gives 1.5 and the integer its digits.
    EXPECT_EQ(rows[0].text("r"), "1.5");
    EXPECT_EQ(rows[0].text("i"), "4102444800");
    EXPECT_EQ(rows[0].text("s"), quoted);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(rows[0].cell("n")));
    // A NULL cell reads as empty text, and a missing column is reported absent and reads as 0.
    EXPECT_EQ(rows[0].text("n"), "");
    EXPECT_FALSE(rows[0].has("missing"));
    EXPECT_EQ(rows[0].integer("missing"), 0);
}

TEST(SqliteDatabaseTest, FailuresAreLoggedAndReported) {
    std::vector<std::string> lines;
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    auto database = core::SqliteDatabase::open(":memory:");
    ASSERT_TRUE(database);
    EXPECT_FALSE(database->execute("INSERT INTO nowhere VALUES (?)", {int64_t{1}}));
    bool failed = false;
    // An empty result cannot tell failure from no rows, so query sets failed through the pointer.
    EXPECT_TRUE(database->query("SELECT * FROM nowhere", {}, &failed).empty());
    EXPECT_TRUE(failed);
    ASSERT_TRUE(database->execute("CREATE TABLE t (k INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(database->execute("INSERT INTO t VALUES (1)"));
    // The statement prepares fine; the duplicate key fails only when it runs.
    EXPECT_FALSE(database->execute("INSERT INTO t VALUES (1)")) << "a constraint failure while stepping";
    EXPECT_FALSE(core::SqliteDatabase::open(std::filesystem::path("/nonexistent-folder/x/db.sqlite3")));
    core::Log::setSink({});
    // One line each for the missing table on insert and on query, the constraint failure and the
    // failed open.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("no such table"), std::string::npos);
}

mode_t modeOf(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST(SqliteDatabaseTest, TheFileAndItsJournalsAreTheOwnersAloneWhateverTheUmask) {
    testing_support::ScratchFolder folder;
    // With umask 022 a new file would be 0644, so 0600 must come from the database code; before is
    // restored at the end.
    mode_t before = ::umask(022);
    auto file = folder / "brivane.sqlite3";
    auto database = core::SqliteDatabase::open(file);
    ASSERT_TRUE(database);
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_TRUE(database->execute("BEGIN"));
    ASSERT_TRUE(database->execute("CREATE TABLE t (k INTEGER)"));
    // Inside BEGIN the rollback journal exists and must be 0600 too.
    EXPECT_EQ(modeOf(folder / "brivane.sqlite3-journal"), 0600u);
    ASSERT_TRUE(database->execute("COMMIT"));
    // Switching to WAL mode makes the next write create the -wal and -shm files.
    ASSERT_EQ(database->query("PRAGMA journal_mode=WAL")[0].text("journal_mode"), "wal");
    ASSERT_TRUE(database->execute("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(modeOf(folder / "brivane.sqlite3-wal"), 0600u);
    EXPECT_EQ(modeOf(folder / "brivane.sqlite3-shm"), 0600u);
    database.reset();

    // A file an earlier version left open to others is taken back.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    // Opening again must take a 0644 file back to 0600.
    EXPECT_TRUE(core::SqliteDatabase::open(file));
    EXPECT_EQ(modeOf(file), 0600u);
    ::umask(before);
}

} // namespace
