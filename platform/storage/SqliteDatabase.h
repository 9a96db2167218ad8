#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform {

// One SQLite connection, used from one thread at a time. Statements are fixed text written by
// the app; every value from outside travels as a bound parameter, never pasted into the text.
class SqliteDatabase {
public:
    // Every column as text; a NULL column is absent from its row.
    using Row = std::map<std::string, std::string>;

    // Opens the file read-write, creating it when missing; null when it cannot be opened.
    static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& file);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // One statement with its text values bound to ?1, ?2, ...; false when it fails.
    bool run(std::string_view sql, std::span<const std::string> values = {});
    // The rows of one statement; nullopt when it fails.
    std::optional<std::vector<Row>> query(std::string_view sql,
                                          std::span<const std::string> values = {});
    // The engine's message for the last failure, for diagnostics.
    std::string lastError() const;

private:
    explicit SqliteDatabase(sqlite3* handle) : handle_(handle) {}

    sqlite3* handle_;
};

}  // namespace platform
