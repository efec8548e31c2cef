#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace core {

// One open SQLite connection. Statements take their values as bound parameters only; a failing
// statement is written to the log with the database's message.
class SqliteDatabase {
public:
    // A bound parameter or a column value: NULL, integer, real or text (blobs are read as text).
    using Cell = std::variant<std::monostate, int64_t, double, std::string>;

    class Row {
    public:
        Row(std::vector<std::string> columns, std::vector<Cell> cells);

        bool has(std::string_view column) const;
        const Cell& cell(std::string_view column) const;
        // The cell as text (integers and reals in decimal), "" for NULL or a missing column.
        std::string text(std::string_view column) const;
        // The cell as a 64-bit integer, 0 for NULL or a missing column.
        int64_t integer(std::string_view column) const;
        const std::vector<std::string>& columns() const { return m_columns; }

    private:
        std::vector<std::string> m_columns;
        std::vector<Cell> m_cells;
    };

    // Opens (creating when missing) the file; null when it cannot be opened (logged). The file and its
    // journals are readable and writable by the owner only.
    static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one statement; false when it fails.
    bool execute(std::string_view sql, const std::vector<Cell>& parameters = {});
    // Runs one query; its rows, or an empty list when it fails (then `failed` is set when given).
    std::vector<Row> query(std::string_view sql, const std::vector<Cell>& parameters = {},
                           bool* failed = nullptr);

private:
    explicit SqliteDatabase(sqlite3* handle) : m_handle(handle) {}
    bool run(std::string_view sql, const std::vector<Cell>& parameters, std::vector<Row>* rows);
    void logFailure() const;

    sqlite3* m_handle;
};

} // namespace core
