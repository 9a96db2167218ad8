/*
 * Runs SQL text on one SQLite connection and hands the results back as strings. run() and query()
 * both start in prepare(), which compiles the text and binds the values, and then step the
 * statement to its end. Each Statement finalises itself when they return, so none is left open
 * when the destructor closes the connection.
 */
#include "platform/storage/SqliteDatabase.h"

#include <filesystem>
#include <string>

#include <sqlite3.h>

namespace platform {

namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Statement prepare(sqlite3* handle, std::string_view sql, std::span<const std::string> values) {
    sqlite3_stmt* raw = nullptr;
    const char* rest = nullptr;
    // The size is passed because a string_view need not end in a NUL; rest receives the place
    // where the first statement ended.
    if (sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &raw, &rest) !=
        SQLITE_OK)
        return nullptr;
    Statement statement(raw);
    // Empty text or a lone comment compiles without an error but yields no statement.
    if (!statement) return nullptr;
    // A second statement after the first would silently not run: refuse the text instead.
    if (rest && rest < sql.data() + sql.size() &&
        std::string_view(rest, sql.data() + sql.size() - rest).find_first_not_of(" \t\r\n;") !=
            std::string_view::npos)
        return nullptr;
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(raw)) != values.size())
        return nullptr;
    // SQLite numbers parameters from 1, so values[0] goes to ?1. SQLITE_TRANSIENT makes it copy
    // the bytes at once.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (sqlite3_bind_text64(raw, static_cast<int>(i + 1), values[i].data(), values[i].size(),
                                SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
            return nullptr;
    }
    return statement;
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // Anything but a regular file in the database's place (a FIFO would hold every read) counts
    // as an empty database, kept in memory for this run.
    std::error_code error;
    const auto type = std::filesystem::status(file, error).type();
    const bool usable = type == std::filesystem::file_type::not_found ||
                        type == std::filesystem::file_type::regular;
    const std::string name = usable ? file.string() : ":memory:";
    if (sqlite3_open_v2(name.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and that handle must still be
        // closed.
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle));
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(handle_);
}

bool SqliteDatabase::run(std::string_view sql, std::span<const std::string> values) {
    Statement statement = prepare(handle_, sql, values);
    if (!statement) return false;
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    int step = SQLITE_ROW;
    while (step == SQLITE_ROW)
        step = sqlite3_step(statement.get());
    return step == SQLITE_DONE;
}

std::optional<std::vector<SqliteDatabase::Row>> SqliteDatabase::query(
    std::string_view sql, std::span<const std::string> values) {
    Statement statement = prepare(handle_, sql, values);
    if (!statement) return std::nullopt;
    std::vector<Row> rows;
    int step = 0;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Row row;
        int columns = sqlite3_column_count(statement.get());
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement.get(), c) == SQLITE_NULL) continue;
            // Fetch the text before its size: the fetch may convert a number to text, and the byte
            // count must be that of the converted form.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), c));
            int size = sqlite3_column_bytes(statement.get(), c);
            // When two columns share a name, the later one that is not NULL wins.
            row[sqlite3_column_name(statement.get(), c)] = std::string(text ? text : "", size);
        }
        rows.push_back(std::move(row));
    }
    // An error part way through discards the rows already read, so a partial result is not taken
    // for a full one.
    if (step != SQLITE_DONE) return std::nullopt;
    return rows;
}

std::string SqliteDatabase::lastError() const {
    return sqlite3_errmsg(handle_);
}

}  // namespace platform
