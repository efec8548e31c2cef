/*
 * Tests how BRVLookStore and BRVLookData persist looks in SQLite. It covers the file, tables and
 * key sequence the store creates, the round trip of quoted and SQL-like values, updates by look
 * id, record sharing between loads, the upgrade of an older table, and recovery from a file that
 * cannot be opened. The fixture points the shared store at a scratch folder per test. RawDatabase
 * reads and edits the same file through its own sqlite3 connection, apart from the store.
 */
#include "platform/core/Log.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Reads the database file with the sqlite3 library itself, apart from the store's connection.
class RawDatabase {
public:
    // The destructor closes this connection, so a RawDatabase scoped in a block releases the file
    // before the store uses it again.
    explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &m_handle); }
    ~RawDatabase() { sqlite3_close(m_handle); }

    // Every row of a query, its cells as text ("NULL" for null).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        // sqlite3_exec hands the address of result to the callback through the void pointer, one
        // call per row; returning 0 lets it go on to the next row.
        sqlite3_exec(
            m_handle, sql.c_str(),
            [](void* out, int count, char** cells, char**) {
                std::vector<std::string> row;
                for (int i = 0; i < count; ++i)
                    row.emplace_back(cells[i] ? cells[i] : "NULL");
                static_cast<decltype(result)*>(out)->push_back(row);
                return 0;
            },
            &result, nullptr);
        return result;
    }
    void run(const std::string& sql) {
        // An ASSERT in a void helper ends only this helper, not the calling test.
        ASSERT_EQ(sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

private:
    sqlite3* m_handle = nullptr;
};

using Rows = std::vector<std::vector<std::string>>;

class LookStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process name picks the file name, which is makeupschool.sqlite3 for this name as the
        // names test shows.
        store().setProcessName("Make Up School");
        store().setFolder(m_folder / "Documents");
    }
    void TearDown() override {
        // Clearing the folder closes the store's connection, so the next test's SetUp starts from
        // a closed store.
        store().setFolder({});
        core::Log::setSink({});
    }

    static BRVLookStore& store() { return BRVLookStore::shared(); }
    std::filesystem::path file() const { return m_folder / "Documents" / "makeupschool.sqlite3"; }
    // Closes the store's connection so that the next use reopens the file.
    void reopen() { store().setFolder(m_folder / "Documents"); }

    testing_support::ScratchFolder m_folder{"looks"};
};

// One save is enough to create the file, both tables and SQLITESEQUENCE, whose seq of 1 is the
// last key handed out; mlikes starts at 0, and the file uses auto_vacuum 1 and UTF-8 with no index
// on the look table.
TEST_F(LookStoreTest, MakesTheFileTablesColumnsAndSequence) {
    BRVLookData::saveLookWithID("12", "清新妆", "1717200000", "/img/12.jpg");
    ASSERT_TRUE(std::filesystem::exists(file()));
    RawDatabase raw(file());

    // cid, name, type, notnull, default, pk
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('b_r_v_look_data') ORDER BY cid"),
              (Rows{{"pk", "INTEGER", "1"},
                    {"mid", "TEXT", "0"},
                    {"mimage_url", "TEXT", "0"},
                    {"mtitle", "TEXT", "0"},
                    {"mlikes", "INTEGER", "0"},
                    {"mlike_time", "TEXT", "0"}}));
    // parent_pk has no declared type and, with array_index, forms a two-column primary key.
    EXPECT_EQ(
        raw.rows("SELECT name, type, pk FROM pragma_table_info('b_r_v_look_data_msteps_array') ORDER BY cid"),
        (Rows{{"parent_pk", "", "1"},
              {"array_index", "INTEGER", "2"},
              {"fk", "INTEGER", "0"},
              {"fk_table_name", "TEXT", "0"},
              {"object_data", "TEXT", "0"},
              {"object_class", "BLOB", "0"}}));
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('SQLITESEQUENCE') ORDER BY cid"),
              (Rows{{"name", "TEXT", "1"}, {"seq", "INTEGER", "0"}}));
    EXPECT_EQ(raw.rows("SELECT name, seq FROM SQLITESEQUENCE"), (Rows{{"b_r_v_look_data", "1"}}));
    EXPECT_EQ(raw.rows("SELECT pk, mid, mimage_url, mtitle, mlikes, mlike_time FROM b_r_v_look_data"),
              (Rows{{"1", "12", "/img/12.jpg", "清新妆", "0", "1717200000"}}));
    EXPECT_EQ(raw.rows("PRAGMA auto_vacuum"), (Rows{{"1"}}));
    EXPECT_EQ(raw.rows("PRAGMA encoding"), (Rows{{"UTF-8"}}));
    EXPECT_EQ(
        raw.rows("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'b_r_v_look_data'"),
        (Rows{{"0"}}));
}

// Quotes and SQL text are stored as given, and looking up "7" finds nothing; reopen makes loadAll
// read from the file, which returns rows in key order.
TEST_F(LookStoreTest, TitlesAndIdsWithSqlInThemAreStoredAsTheyAre) {
    const std::string title = "x'); DROP TABLE b_r_v_look_data; --";
    const std::string lookID = "7' OR '1'='1";
    BRVLookData::saveLookWithID(lookID, title, "1717200000", "/img/\"q\".jpg");
    BRVLookData::saveLookWithID("8", "plain", "1717200001", "");

    EXPECT_FALSE(BRVLookData::existsInDBWithID("7"));
    auto found = BRVLookData::existsInDBWithID(lookID);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->mtitle, title);
    EXPECT_EQ(found->mimageUrl, "/img/\"q\".jpg");

    reopen();
    auto all = BRVLookData::loadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->mid, lookID);
    EXPECT_EQ(all[0]->mtitle, title);
    RawDatabase raw(file());
    EXPECT_EQ(raw.rows("SELECT mtitle FROM b_r_v_look_data ORDER BY pk"), (Rows{{title}, {"plain"}}));
}

// The like time is kept as TEXT, so a value above 2^31 comes back unchanged.
TEST_F(LookStoreTest, LikeTimesPast2038SurviveTheRoundTrip) {
    const std::string farFuture = "4102444800"; // 2100-01-01, above 2^31
    BRVLookData::saveLookWithID("1", "t", farFuture, "");
    reopen();
    auto look = BRVLookData::existsInDBWithID("1");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->mlikeTime, farFuture);
    EXPECT_EQ(std::stoll(look->mlikeTime), 4102444800LL);
}

// Saving the same id rewrites key 1; raising seq to 10 from outside makes the next key 11, and
// after 11 is deleted the next save takes 12 because the sequence is not lowered.
TEST_F(LookStoreTest, SavingAKnownIdUpdatesItsRowAndNewIdsTakeTheNextKey) {
    BRVLookData::saveLookWithID("1", "old", "100", "/old.jpg");
    BRVLookData::saveLookWithID("1", "new", "200", "/new.jpg");
    {
        RawDatabase raw(file());
        EXPECT_EQ(raw.rows("SELECT pk, mtitle, mimage_url, mlike_time FROM b_r_v_look_data"),
                  (Rows{{"1", "new", "/new.jpg", "200"}}));
        raw.run("UPDATE SQLITESEQUENCE SET seq = 10 WHERE name = 'b_r_v_look_data'");
    }
    BRVLookData::saveLookWithID("2", "second", "300", "");
    auto all = BRVLookData::loadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->storeKey(), 11);

    // A deleted key is never given out again.
    all[1]->deleteFromStore();
    BRVLookData::saveLookWithID("3", "third", "400", "");
    RawDatabase raw(file());
    EXPECT_EQ(raw.rows("SELECT pk, mid FROM b_r_v_look_data ORDER BY pk"), (Rows{{"1", "1"}, {"12", "3"}}));
}

// Loads and lookups return one shared object until clearLoadedRecords; saving an unchanged record
// writes nothing, so an outside edit survives, and only a load after clearing sees it.
TEST_F(LookStoreTest, LoadsShareRecordsUntilClearedAndUnchangedRecordsAreNotWritten) {
    BRVLookData::saveLookWithID("1", "title", "100", "");
    auto first = BRVLookData::loadAll();
    auto second = BRVLookData::loadAll();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[0], BRVLookData::existsInDBWithID("1"));

    RawDatabase(file()).run("UPDATE b_r_v_look_data SET mtitle = 'edited elsewhere'");
    first[0]->save();
    EXPECT_EQ(RawDatabase(file()).rows("SELECT mtitle FROM b_r_v_look_data"), (Rows{{"edited elsewhere"}}));

    BRVLookData::clearLoadedRecords();
    auto fresh = BRVLookData::loadAll();
    EXPECT_NE(fresh[0], first[0]);
    EXPECT_EQ(fresh[0]->mtitle, "edited elsewhere");
}

// The store adds mlikes as INTEGER to an older table; the old row keeps NULL, the new row gets 0,
// and its key 6 follows the table's largest key 5 although the sequence had no entry.
TEST_F(LookStoreTest, AnOlderTableWithoutALikesColumnGetsOne) {
    std::filesystem::create_directories(file().parent_path());
    {
        RawDatabase raw(file());
        raw.run(
            "CREATE TABLE b_r_v_look_data (pk INTEGER PRIMARY KEY, mid TEXT, mimage_url TEXT, mtitle TEXT,"
            " mlike_time TEXT)");
        raw.run("INSERT INTO b_r_v_look_data VALUES (5, '9', '/9.jpg', 'kept', '100')");
    }
    auto kept = BRVLookData::existsInDBWithID("9");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->mtitle, "kept");
    BRVLookData::saveLookWithID("10", "added", "200", "");
    RawDatabase raw(file());
    EXPECT_EQ(raw.rows("SELECT type FROM pragma_table_info('b_r_v_look_data') WHERE name = 'mlikes'"),
              (Rows{{"INTEGER"}}));
    // The table's own key is not handed out again though the sequence starts at 0.
    EXPECT_EQ(raw.rows("SELECT pk, mid, mlikes FROM b_r_v_look_data ORDER BY pk"),
              (Rows{{"5", "9", "NULL"}, {"6", "10", "0"}}));
}

// A folder at the file's path makes saves store nothing and lookups come back empty while the
// failure is logged; once the folder is removed the next save opens the file, so a failed open is
// not remembered.
TEST_F(LookStoreTest, AFileThatCannotBeOpenedStoresNothingAndIsTriedAgain) {
    std::vector<std::string> lines;
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    std::filesystem::create_directories(file()); // a folder where the file should be

    BRVLookData::saveLookWithID("1", "t", "100", "");
    EXPECT_FALSE(BRVLookData::existsInDBWithID("1"));
    EXPECT_TRUE(BRVLookData::loadAll().empty());
    EXPECT_FALSE(lines.empty());

    std::filesystem::remove(file());
    BRVLookData::saveLookWithID("1", "t", "100", "");
    EXPECT_TRUE(BRVLookData::existsInDBWithID("1"));
}

// storedName puts an underscore before each capital and lowercases, so BRVLookData becomes
// b_r_v_look_data; the file name drops spaces and lowercases; the property list gives its four
// fields in this order, without mlikes or pk.
TEST(LookStoreNamesTest, NamesFollowTheRule) {
    EXPECT_EQ(BRVLookStore::storedName("BRVLookData"), "b_r_v_look_data");
    EXPECT_EQ(BRVLookStore::storedName("mimageUrl"), "mimage_url");
    EXPECT_EQ(BRVLookStore::fileNameForProcess("Make Up School"), "makeupschool.sqlite3");
    EXPECT_EQ(BRVLookData::getPropertiesList(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"mimageUrl", "TEXT"}, {"mtitle", "TEXT"}, {"mlikeTime", "TEXT"}, {"mid", "TEXT"}}));
}

} // namespace
