#include "platform/Sql.h"

#include "platform/Codecs.h"
#include "platform/Files.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace mirel::platform {
namespace {

constexpr std::size_t KEY_BYTES = 16;
constexpr std::size_t MAX_COMPILED_STATEMENTS = 256;
constexpr double LARGEST_EXACT_INTEGER = 9007199254740992.0;

int bindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    if (value.isNumber() || value.isBool()) {
        // Bound as a real, a whole number would turn into "7.0" in a text column.
        const double number = value.toNumber();
        const bool whole = std::abs(number) <= LARGEST_EXACT_INTEGER && number == std::trunc(number);
        return whole ? sqlite3_bind_int64(statement, index, toInt64(number))
                     : sqlite3_bind_double(statement, index, number);
    }
    const auto text = value.isText() ? value.text() : toJson(value);
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

Result<void> bindAll(sqlite3_stmt* statement, const Value& parameters) {
    for (int index = 1; index <= sqlite3_bind_parameter_count(statement); ++index) {
        const char* name = sqlite3_bind_parameter_name(statement, index);
        const Value* value = name ? parameters.find(name) : nullptr;
        if (!value)
            return Failure{fmt::format("no value for the parameter {}", name ? name : "?")};
        if (const int status = bindValue(statement, index, *value); status != SQLITE_OK)
            return Failure{sqlite3_errstr(status)};
    }
    return {};
}

Value readCell(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    default:
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return std::string_view(bytes, sqlite3_column_bytes(statement, column));
    }
}

Value readRow(sqlite3_stmt* statement) {
    Value row = Value::map();
    for (int column = 0; column < sqlite3_column_count(statement); ++column)
        row.set(sqlite3_column_name(statement, column), readCell(statement, column));
    return row;
}

} // namespace

SqlConnection::~SqlConnection() {
    close();
}

std::string SqlConnection::generateKey(std::string_view password, std::string_view userSecret) {
    return hmacSha256(password, userSecret).substr(0, KEY_BYTES);
}

Result<void> SqlConnection::removeDatabase(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        if (auto removed = removePath(path + suffix); !removed)
            return removed;
    }
    return {};
}

Result<void> SqlConnection::open(const std::string& path, std::string_view key) {
    close();
    // The key is random already. Handing it over raw, at the cipher's width, spares 50 ms of stretching.
    const auto unlock = key.empty() ? "" : fmt::format("PRAGMA key = \"x'{}'\";", toHex(sha256(key)));
    const auto setUp = unlock + "SELECT count(*) FROM sqlite_master;"
                                "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";

    if (sqlite3_open_v2(path.c_str(), &_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(_database, setUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Failure failure{fmt::format("cannot open {}: {}", path, lastError())};
        close();
        return failure;
    }
    return {};
}

void SqlConnection::close() {
    forgetStatements();
    sqlite3_close(_database);
    _database = nullptr;
}

bool SqlConnection::inTransaction() const {
    return _database && !sqlite3_get_autocommit(_database);
}

Result<void> SqlConnection::begin() {
    return run("BEGIN");
}

Result<void> SqlConnection::commit() {
    return run("COMMIT");
}

Result<void> SqlConnection::rollback() {
    return run("ROLLBACK");
}

Result<SqlRows> SqlConnection::execute(const std::string& sql, const Value& parameters) {
    const auto prepared = prepare(sql);
    if (!prepared)
        return prepared.failure();
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> statement(*prepared, sqlite3_reset);
    if (const auto bound = bindAll(statement.get(), parameters); !bound)
        return bound.failure();

    SqlRows rows;
    int status = SQLITE_OK;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW)
        rows.push_back(readRow(statement.get()));
    if (status != SQLITE_DONE)
        return Failure{lastError()};
    return rows;
}

Result<sqlite3_stmt*> SqlConnection::prepare(const std::string& sql) {
    if (!_database)
        return Failure{"the database is not open"};
    if (const auto known = _statements.find(sql); known != _statements.end())
        return known->second;

    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(_database, sql.c_str(), -1, &statement, &rest) != SQLITE_OK)
        return Failure{lastError()};
    if (!statement || !trimmed(rest).empty()) {
        sqlite3_finalize(statement);
        return Failure{"the text must hold exactly one statement"};
    }
    if (_statements.size() >= MAX_COMPILED_STATEMENTS)
        forgetStatements();
    return _statements[sql] = statement;
}

void SqlConnection::forgetStatements() {
    for (const auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    _statements.clear();
}

Result<void> SqlConnection::run(const std::string& sql) {
    if (const auto rows = execute(sql); !rows)
        return rows.failure();
    return {};
}

std::string SqlConnection::lastError() const {
    return sqlite3_errmsg(_database);
}

} // namespace mirel::platform
