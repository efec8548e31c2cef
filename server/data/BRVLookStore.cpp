/*
 * Keeps liked looks in a per-process SQLite file. The connection opens lazily under a lock;
 * prepareTables makes the sequence, look and steps tables and adds any missing column; and each
 * write runs inside a transaction. New keys come from a sequence row that never falls below the
 * table's largest pk. Loaded and saved records are cached by key in m_loaded, so loading the same
 * row twice returns the same object until the cache is cleared, and a save is skipped when a
 * record's fields match what was last written or read.
 */
#include "server/data/BRVLookStore.h"

#include "platform/core/Log.h"
#include "server/data/BRVLookData.h"

#include <cctype>
#include <cerrno>
#include <functional>
#include <system_error>

namespace {

// A column as the model names it; storedName turns the field into its SQL name.
struct Column {
    const char* field;
    const char* type;
};

// The stored fields of a look, in the order the table is made with.
constexpr Column lookColumns[] = {
    {"mid", "TEXT"}, {"mimageUrl", "TEXT"}, {"mtitle", "TEXT"}, {"mlikes", "INTEGER"}, {"mlikeTime", "TEXT"},
};

// Traced through storedName, "BRVLookData" becomes "b_r_v_look_data" and "mstepsArray" becomes
// "msteps_array", so the steps table is "b_r_v_look_data_msteps_array".
const std::string lookTable = BRVLookStore::storedName("BRVLookData");
const std::string stepsTable = lookTable + "_" + BRVLookStore::storedName("mstepsArray");
const std::string sequenceTable = "SQLITESEQUENCE";

// Empty text is bound as a default Cell rather than as an empty string.
core::SqliteDatabase::Cell textCell(const std::string& text) {
    if (text.empty())
        return {};
    return text;
}

} // namespace

BRVLookStore& BRVLookStore::shared() {
    // Created on the first call; C++ runs this initialization only once, even across threads.
    static BRVLookStore store;
    return store;
}

// program_invocation_short_name is the running program's name without its directory.
BRVLookStore::BRVLookStore() : m_processName(program_invocation_short_name) {}

void BRVLookStore::setFolder(std::filesystem::path folder) {
    std::lock_guard lock(m_openLock);
    m_folder = std::move(folder);
    // Dropping the connection and the cache makes the next database() call open the file in the
    // new folder. Records already handed out keep their old keys.
    m_database.reset();
    m_loaded.clear();
}

void BRVLookStore::setProcessName(std::string name) {
    std::lock_guard lock(m_openLock);
    m_processName = std::move(name);
    m_database.reset();
    m_loaded.clear();
}

// For example, "My App" gives "myapp.sqlite3".
std::string BRVLookStore::fileNameForProcess(std::string_view processName) {
    std::string name;
    for (char c : processName) {
        if (c != ' ')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name + ".sqlite3";
}

std::string BRVLookStore::storedName(std::string_view name) {
    std::string stored;
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c))
            stored += '_';
        stored += static_cast<char>(std::tolower(c));
    }
    return stored;
}

core::SqliteDatabase* BRVLookStore::database() {
    std::lock_guard lock(m_openLock);
    // A failed open leaves m_database null, so the next call tries again.
    if (m_database)
        return m_database.get();
    if (m_folder.empty()) {
        core::Log::line("Liked looks: no database folder set");
        return nullptr;
    }
    std::error_code error;
    // The error is not checked; the open that follows decides the result.
    std::filesystem::create_directories(m_folder, error);
    m_database = core::SqliteDatabase::open(m_folder / fileNameForProcess(m_processName));
    if (m_database)
        prepareTables(*m_database);
    return m_database.get();
}

void BRVLookStore::prepareTables(core::SqliteDatabase& database) {
    database.execute("PRAGMA encoding = \"UTF-8\"");
    database.execute("PRAGMA auto_vacuum = 1");
    database.execute("CREATE TABLE IF NOT EXISTS " + sequenceTable + " (name TEXT PRIMARY KEY, seq INTEGER)");
    // INSERT OR IGNORE keeps an existing sequence value and starts a new one at 0.
    database.execute("INSERT OR IGNORE INTO " + sequenceTable + " (name, seq) VALUES (?, 0)", {lookTable});

    // Each field maps through storedName: mimageUrl becomes "mimage_url TEXT", placed after the
    // integer primary key pk.
    std::string columns = "pk INTEGER PRIMARY KEY";
    for (auto& column : lookColumns)
        columns += ", " + storedName(column.field) + " " + column.type;
    database.execute("CREATE TABLE IF NOT EXISTS " + lookTable + " (" + columns + ")");
    database.execute("CREATE TABLE IF NOT EXISTS " + stepsTable +
                     " (parent_pk, array_index INTEGER, fk INTEGER, fk_table_name TEXT, object_data TEXT,"
                     " object_class BLOB, PRIMARY KEY (parent_pk, array_index))");

    // Adding each absent column lets a table made without, say, mlikes gain it and keep its rows.
    auto existing = database.query("PRAGMA table_info(" + lookTable + ")");
    for (auto& column : lookColumns) {
        auto name = storedName(column.field);
        bool present = false;
        for (auto& row : existing)
            present = present || row.text("name") == name;
        if (!present)
            database.execute("ALTER TABLE " + lookTable + " ADD COLUMN " + name + " " + column.type);
    }
}

// A false result from the statements or a failed COMMIT rolls everything back, so a key taken from
// the sequence is undone along with its row.
bool BRVLookStore::inTransaction(core::SqliteDatabase& database, const std::function<bool()>& statements) {
    if (!database.execute("BEGIN"))
        return false;
    if (statements() && database.execute("COMMIT"))
        return true;
    database.execute("ROLLBACK");
    return false;
}

std::optional<int64_t> BRVLookStore::nextKey(core::SqliteDatabase& database) {
    // A sequence behind the table (a table older than its sequence row) never hands out a key in use.
    bool failed = false;
    // For example, with seq 5 and a largest pk of 7, the key is 8 and seq is set to 8.
    auto rows = database.query("SELECT max(coalesce((SELECT seq FROM " + sequenceTable +
                                   " WHERE name = ?), 0),"
                                   " coalesce((SELECT max(pk) FROM " +
                                   lookTable + "), 0)) AS seq",
                               {lookTable}, &failed);
    if (failed || rows.empty())
        return std::nullopt;
    int64_t key = rows.front().integer("seq") + 1;
    if (!database.execute("INSERT OR REPLACE INTO " + sequenceTable + " (name, seq) VALUES (?, ?)",
                          {lookTable, key}))
        return std::nullopt;
    return key;
}

bool BRVLookStore::writeRow(core::SqliteDatabase& database, const BRVLookData& record, int64_t key) {
    // These column names must match storedName's output for lookColumns, in the same order as the
    // bound values.
    bool written =
        database.execute("INSERT OR REPLACE INTO " + lookTable +
                             " (pk, mid, mimage_url, mtitle, mlikes, mlike_time) VALUES (?, ?, ?, ?, ?, ?)",
                         {key, textCell(record.mid), textCell(record.mimageUrl), textCell(record.mtitle),
                          int64_t{record.mlikes}, textCell(record.mlikeTime)});
    // Liked looks carry no steps: the list's rows are only cleared.
    return written && database.execute("DELETE FROM " + stepsTable + " WHERE parent_pk = ?", {key});
}

// An unchanged record writes nothing. On failure the record keeps its old key and stays changed.
void BRVLookStore::save(const std::shared_ptr<BRVLookData>& record) {
    auto* database = this->database();
    if (!database || !record->isChanged())
        return;
    std::optional<int64_t> key = record->m_storeKey;
    bool saved = inTransaction(*database, [&] {
        if (!key)
            key = nextKey(*database);
        return key && writeRow(*database, *record, *key);
    });
    if (!saved)
        return;
    // The key is copied back only after the commit, so a rolled-back insert leaves the record
    // unkeyed.
    record->m_storeKey = key;
    record->markUnchanged();
    // Replaces any record already cached for this key.
    m_loaded[*key] = record;
}

// A record never saved has no key, and nothing happens to it. After a removal, isChanged is true
// again, so the next save inserts it under a fresh key.
void BRVLookStore::remove(BRVLookData& record) {
    auto* database = this->database();
    if (!database || !record.m_storeKey)
        return;
    int64_t key = *record.m_storeKey;
    bool removed = inTransaction(*database, [&] {
        return database->execute("DELETE FROM " + lookTable + " WHERE pk = ?", {key}) &&
               database->execute("DELETE FROM " + stepsTable + " WHERE parent_pk = ?", {key});
    });
    if (!removed)
        return;
    m_loaded.erase(key);
    record.m_storeKey.reset();
    record.m_lastStored.reset();
}

std::vector<std::shared_ptr<BRVLookData>>
BRVLookStore::recordsOf(const std::vector<core::SqliteDatabase::Row>& rows) {
    std::vector<std::shared_ptr<BRVLookData>> records;
    for (auto& row : rows) {
        int64_t key = row.integer("pk");
        // operator[] makes an empty slot for an unseen key, which is filled below. A cached record
        // is returned as it is in memory, even when its fields differ from the row.
        auto& record = m_loaded[key];
        if (!record) {
            record = std::make_shared<BRVLookData>();
            record->mid = row.text(storedName("mid"));
            record->mimageUrl = row.text(storedName("mimageUrl"));
            record->mtitle = row.text(storedName("mtitle"));
            // The column is read as 64-bit and narrowed to the model's 32-bit field.
            record->mlikes = static_cast<int32_t>(row.integer(storedName("mlikes")));
            record->mlikeTime = row.text(storedName("mlikeTime"));
            record->m_storeKey = key;
            record->markUnchanged();
        }
        records.push_back(record);
    }
    return records;
}

std::shared_ptr<BRVLookData> BRVLookStore::findByID(const std::string& lookID) {
    auto* database = this->database();
    if (!database)
        return nullptr;
    auto records = recordsOf(
        database->query("SELECT * FROM " + lookTable + " WHERE mid = ? ORDER BY pk LIMIT 1", {lookID}));
    return records.empty() ? nullptr : records.front();
}

std::vector<std::shared_ptr<BRVLookData>> BRVLookStore::loadAll() {
    auto* database = this->database();
    if (!database)
        return {};
    // Rows come back in key order, so this is the order in which looks were first saved.
    return recordsOf(database->query("SELECT * FROM " + lookTable + " ORDER BY pk"));
}
