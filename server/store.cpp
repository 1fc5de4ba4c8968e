/*
 * Runs SQL against one SQLite connection that is opened in the constructor and closed in the
 * destructor. Both public calls take the same path: Prepare compiles the text and binds the
 * values, Query steps the statement and copies each row out, and Execute is Query with the rows
 * dropped. SQLite failures while opening, preparing or stepping surface as std::runtime_error
 * carrying SQLite's message. Text and Number turn a returned cell into the type the caller wants,
 * with an empty or zero fallback.
 */
#include "store.h"

#include <stdexcept>

namespace {

// Owns a prepared statement for one Query call, so it is finalized on a normal return and also
// when a step throws.
struct Statement {
    sqlite3_stmt* statement;
    ~Statement() { sqlite3_finalize(statement); }
};

}  // namespace

Store::Store(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, and the message lives in
        // it, so the text is copied before the close. A null handle means it could not be
        // allocated.
        const std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open " + path + ": " + error);
    }
    // Set before the first statement, so that the switch to WAL also waits up to 2000 ms for a
    // lock held by another connection.
    sqlite3_busy_timeout(_db, 2000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
}

Store::~Store() {
    sqlite3_close(_db);
}

// The caller owns the returned statement and must finalize it. Only the first statement in sql is
// compiled, so two joined by a semicolon need two calls.
sqlite3_stmt* Store::Prepare(const std::string& sql, const std::vector<Value>& bound) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("bad statement: ") + sqlite3_errmsg(_db));
    }
    for (size_t i = 0; i < bound.size(); ++i) {
        // SQLite numbers parameters from 1: bound[0] goes to the first placeholder.
        const int at = static_cast<int>(i) + 1;
        if (const auto* number = std::get_if<int64_t>(&bound[i])) {
            sqlite3_bind_int64(statement, at, *number);
        } else if (const auto* real = std::get_if<double>(&bound[i])) {
            sqlite3_bind_double(statement, at, *real);
        } else if (const auto* text = std::get_if<std::string>(&bound[i])) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on the
            // caller's vector staying alive.
            sqlite3_bind_text(statement, at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, at);
        }
    }
    return statement;
}

void Store::Execute(const std::string& sql, const std::vector<Value>& bound) {
    Query(sql, bound);
}

std::vector<Store::Row> Store::Query(const std::string& sql, const std::vector<Value>& bound) {
    const Statement statement{Prepare(sql, bound)};
    std::vector<Row> rows;
    for (;;) {
        const int step = sqlite3_step(statement.statement);
        if (step == SQLITE_DONE) break;
        // The message is built before unwinding finalizes the statement. Rows gathered so far are
        // lost with the exception.
        if (step != SQLITE_ROW) throw std::runtime_error(std::string("query failed: ") + sqlite3_errmsg(_db));
        Row row;
        for (int column = 0; column < sqlite3_column_count(statement.statement); ++column) {
            switch (sqlite3_column_type(statement.statement, column)) {
                case SQLITE_INTEGER:
                    row.emplace_back(int64_t{sqlite3_column_int64(statement.statement, column)});
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(statement.statement, column));
                    break;
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                default: {
                    // Text and blobs both land here. The pointer is fetched before the length
                    // because column_text may convert the value, and the explicit length keeps
                    // embedded zero bytes.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.statement, column));
                    row.emplace_back(std::string(text, sqlite3_column_bytes(statement.statement, column)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Null and double cells give an empty string.
std::string Store::Text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    return {};
}

// Doubles are cut toward zero, so 3.9 gives 3 and -3.9 gives -3. Text is not parsed: the string
// "12" gives 0, as null does.
int64_t Store::Number(const Value& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) return *number;
    if (const auto* real = std::get_if<double>(&value)) return static_cast<int64_t>(*real);
    return 0;
}
