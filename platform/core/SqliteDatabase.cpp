/*
 * Wraps one SQLite connection. open() tightens file permissions before connecting; execute() and
 * query() both go through run(), which prepares, binds, steps and finalizes one statement. Results
 * are Rows holding a copy of the column names and one Cell per column, read by name with lenient
 * conversions. Failures are logged and reported by return value.
 */
#include "platform/core/SqliteDatabase.h"

#include "platform/core/Log.h"
#include "platform/core/Value.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

const SqliteDatabase::Cell& nullCell() {
    // Static so the reference returned for an unknown column stays valid after the call.
    static const SqliteDatabase::Cell cell;
    return cell;
}

// index is 1-based, as SQLite's parameter positions are; any alternative not tested below binds
// NULL.
int bind(sqlite3_stmt* statement, int index, const SqliteDatabase::Cell& cell) {
    if (auto* integer = std::get_if<int64_t>(&cell))
        return sqlite3_bind_int64(statement, index, *integer);
    if (auto* real = std::get_if<double>(&cell))
        return sqlite3_bind_double(statement, index, *real);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the Cell need not outlive the statement.
    if (auto* text = std::get_if<std::string>(&cell))
        return sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT);
    return sqlite3_bind_null(statement, index);
}

SqliteDatabase::Cell columnCell(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_NULL:
        return {};
    // Text and blob columns are both read as raw bytes with their length, so embedded zero bytes
    // survive; an empty value can give a null pointer, hence the "" guard.
    default: {
        auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
        return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, index)));
    }
    }
}

// The database and the journals SQLite keeps beside it, which it creates with the database's mode.
constexpr const char* fileSuffixes[] = {"", "-journal", "-wal", "-shm"};
constexpr mode_t fileMode = 0600;

// Creates the database file with the owner's access only, whatever the umask, and takes back any wider
// access an earlier version gave it or its journals.
void restrictAccess(const std::filesystem::path& file) {
    // An empty name and ":memory:" name SQLite's temporary and in-memory databases, which have no
    // file here.
    if (file.empty() || file == ":memory:")
        return;
    // Creating the file first with 0600 means SQLite then opens an existing file instead of
    // creating one with its own mode.
    int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, fileMode);
    if (descriptor >= 0)
        ::close(descriptor);
    for (auto const* suffix : fileSuffixes) {
        auto path = file.string() + suffix;
        struct stat status {};
        // Only permission bits are compared: a 0644 file or journal is narrowed to 0600, and one
        // the umask left stricter is set back to 0600.
        if (::stat(path.c_str(), &status) == 0 && (status.st_mode & 0777) != fileMode)
            ::chmod(path.c_str(), fileMode);
    }
}

} // namespace

SqliteDatabase::Row::Row(std::vector<std::string> columns, std::vector<Cell> cells)
    : m_columns(std::move(columns)), m_cells(std::move(cells)) {}

bool SqliteDatabase::Row::has(std::string_view column) const {
    for (auto& name : m_columns)
        if (name == column)
            return true;
    return false;
}

const SqliteDatabase::Cell& SqliteDatabase::Row::cell(std::string_view column) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == column)
            return m_cells[i];
    // A missing column reads as NULL, so text() gives "" and integer() gives 0.
    return nullCell();
}

std::string SqliteDatabase::Row::text(std::string_view column) const {
    auto& value = cell(column);
    if (auto* text = std::get_if<std::string>(&value))
        return *text;
    if (auto* integer = std::get_if<int64_t>(&value))
        return std::to_string(*integer);
    if (auto* real = std::get_if<double>(&value))
        return Value(*real).description();
    return {};
}

int64_t SqliteDatabase::Row::integer(std::string_view column) const {
    auto& value = cell(column);
    if (auto* integer = std::get_if<int64_t>(&value))
        return *integer;
    // A real is truncated toward zero: 2.9 gives 2, -2.9 gives -2.
    if (auto* real = std::get_if<double>(&value))
        return static_cast<int64_t>(*real);
    // Reads a leading base-10 number: "12abc" gives 12 and "abc" gives 0.
    if (auto* text = std::get_if<std::string>(&value))
        return std::strtoll(text->c_str(), nullptr, 10);
    return 0;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& file) {
    restrictAccess(file);
    sqlite3* handle = nullptr;
    int result = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        Log::line(std::string("SQLite: cannot open database: ") +
                  (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result)));
        sqlite3_close(handle);
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle));
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(m_handle);
}

bool SqliteDatabase::execute(std::string_view sql, const std::vector<Cell>& parameters) {
    return run(sql, parameters, nullptr);
}

std::vector<SqliteDatabase::Row> SqliteDatabase::query(std::string_view sql,
                                                       const std::vector<Cell>& parameters, bool* failed) {
    std::vector<Row> rows;
    bool ok = run(sql, parameters, &rows);
    if (failed)
        *failed = !ok;
    // Rows gathered before a failure part way are dropped; failed tells an empty result from an
    // error.
    if (!ok)
        rows.clear();
    return rows;
}

bool SqliteDatabase::run(std::string_view sql, const std::vector<Cell>& parameters, std::vector<Row>* rows) {
    sqlite3_stmt* raw = nullptr;
    // Only the first statement in sql is compiled; any text after it is not run.
    if (sqlite3_prepare_v2(m_handle, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        logFailure();
        return false;
    }
    Statement statement(raw);
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (bind(raw, static_cast<int>(i + 1), parameters[i]) != SQLITE_OK) {
            logFailure();
            return false;
        }
    }
    int columnCount = sqlite3_column_count(raw);
    std::vector<std::string> columns;
    // Column names are read once and copied into every row.
    for (int i = 0; i < columnCount; ++i)
        columns.emplace_back(sqlite3_column_name(raw, i));
    int step;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        // With no row vector the statement still steps to the end, so its writes complete.
        if (!rows)
            continue;
        std::vector<Cell> cells;
        for (int i = 0; i < columnCount; ++i)
            cells.push_back(columnCell(raw, i));
        rows->emplace_back(columns, std::move(cells));
    }
    // Anything but SQLITE_DONE after the last row, such as a constraint or busy error, is a
    // failure.
    if (step != SQLITE_DONE) {
        logFailure();
        return false;
    }
    return true;
}

void SqliteDatabase::logFailure() const {
    Log::line(std::string("SQLite: ") + sqlite3_errmsg(m_handle));
}

} // namespace core
