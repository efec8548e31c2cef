#pragma once

#include "platform/core/SqliteDatabase.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BRVLookData;

// The SQLite table of liked looks: one connection per process, opened on first use, with the
// tables, columns and key sequence made when missing. Every value reaches SQL as a bound parameter.
class BRVLookStore {
public:
    static BRVLookStore& shared();

    // The folder of the database file (created when missing); changing it closes the connection.
    void setFolder(std::filesystem::path folder);
    // The name the file is named after; the running program's name by default.
    void setProcessName(std::string name);
    // The process name without spaces, lowered, with ".sqlite3".
    static std::string fileNameForProcess(std::string_view processName);
    // Table and column names: "_" before every capital after the first character, all lowered.
    static std::string storedName(std::string_view name);

    std::shared_ptr<BRVLookData> findByID(const std::string& lookID);
    std::vector<std::shared_ptr<BRVLookData>> loadAll();
    void save(const std::shared_ptr<BRVLookData>& record);
    void remove(BRVLookData& record);
    void clearLoadedRecords() { m_loaded.clear(); }

private:
    BRVLookStore();
    // The open connection with its tables ready, or null when the file cannot be opened.
    core::SqliteDatabase* database();
    void prepareTables(core::SqliteDatabase& database);
    std::optional<int64_t> nextKey(core::SqliteDatabase& database);
    bool writeRow(core::SqliteDatabase& database, const BRVLookData& record, int64_t key);
    std::vector<std::shared_ptr<BRVLookData>> recordsOf(const std::vector<core::SqliteDatabase::Row>& rows);
    bool inTransaction(core::SqliteDatabase& database, const std::function<bool()>& statements);

    std::mutex m_openLock;
    std::filesystem::path m_folder;
    std::string m_processName;
    std::unique_ptr<core::SqliteDatabase> m_database;
    // Loaded records by key: a load returns the record already in memory.
    std::map<int64_t, std::shared_ptr<BRVLookData>> m_loaded;
};
