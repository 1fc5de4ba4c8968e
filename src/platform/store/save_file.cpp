/*
 * Wraps one SQLite connection that holds the store as a table of key, type and value. The
 * constructor opens the file, checks it, reads the rows into the caller's map and prepares the two
 * statements that Write uses. SQLite results that matter go through Check, which throws an Error
 * telling damage from other trouble; the store relies on that to decide whether to set the file
 * aside.
 */
#include "platform/store/save_file.h"

#include <sqlite3.h>

#include <cmath>

namespace {

// The view points into SQLite's own row and dies with the next step, reset or finalize, so what
// must last is copied from it.
std::string_view TextOf(sqlite3_stmt* row, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
    return {bytes, static_cast<size_t>(sqlite3_column_bytes(row, column))};
}

// The type column is the index of the alternative in store::Value.
store::Value ValueOf(sqlite3_stmt* row) {
    // SQLite keeps NaN as NULL.
    auto real = [row] { return sqlite3_column_type(row, 2) == SQLITE_NULL ? NAN : sqlite3_column_double(row, 2); };
    switch (sqlite3_column_int(row, 1)) {
        case 0:
            return sqlite3_column_int(row, 2);
        case 1:
            return int64_t{sqlite3_column_int64(row, 2)};
        case 2:
            return static_cast<float>(real());
        case 3:
            return real();
        case 4:
            return std::string(TextOf(row, 2));
        default:
            // Reported as damage, which lets the store set the file aside and begin a new one.
            throw SaveFile::Error("a value has an unknown type", true);
    }
}

template <class T>
void Bind(sqlite3_stmt* statement, int index, const T& value) {
    if constexpr (std::is_integral_v<T>) {
        sqlite3_bind_int64(statement, index, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        sqlite3_bind_double(statement, index, value);
    } else {
        // SQLITE_STATIC makes no copy, so the text must live until the statement has run. Write
        // binds the parameters afresh before stepping, so a pointer left from an earlier call is
        // not read.
        sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    }
}

}  // namespace

SaveFile::SaveFile(const std::string& path, StringMap<store::Value>& values)
    : _db(nullptr, sqlite3_close), _upsert(nullptr, sqlite3_finalize), _delete(nullptr, sqlite3_finalize) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(path.c_str(), &db);
    // SQLite can hand back a connection even when opening fails. It is owned before the check, so
    // that it gets closed and Check can read its message.
    _db.reset(db);
    Check(opened);
    // SQLite falls back to reading when it may not write, and would otherwise fail only at the
    // first write.
    if (sqlite3_db_readonly(db, "main") == 1) throw Error("the save file is read-only", false);

    // Closing a file that turns out to be damaged must leave it, and its journal, as they were found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Execute(kPragmas);
    CheckSound();
    Execute("CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID");
    ReadAll(values);
    _upsert = Prepare("INSERT OR REPLACE INTO store VALUES (?1, ?2, ?3)");
    _delete = Prepare("DELETE FROM store WHERE key = ?1");
    // The file has proved readable, so closing may again fold the journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void SaveFile::CheckSound() {
    const Statement check = Prepare("PRAGMA quick_check(1)");
    Check(sqlite3_step(check.get()));
    if (TextOf(check.get(), 0) != "ok") throw Error("its pages do not fit together", true);
}

void SaveFile::ReadAll(StringMap<store::Value>& values) {
    // A failed attempt may have left some values of the damaged file here, and the store tries
    // again with the same map.
    values.clear();
    const Statement all = Prepare("SELECT key, type, value FROM store");
    while (Check(sqlite3_step(all.get())) == SQLITE_ROW) values.emplace(TextOf(all.get(), 0), ValueOf(all.get()));
}

void SaveFile::Write(std::string_view key, const store::Value* value) {
    sqlite3_stmt* statement = value ? _upsert.get() : _delete.get();
    Bind(statement, 1, key);
    if (value) {
        // The order of alternatives in store::Value is thus part of the file format: a float is
        // stored as type 2, and ValueOf reads type 2 back as a float.
        Bind(statement, 2, value->index());
        std::visit([statement](const auto& held) { Bind(statement, 3, held); }, *value);
    }
    // The result can be ignored, because the reset below returns the same error while making the
    // statement ready for its next use.
    sqlite3_step(statement);
    Check(sqlite3_reset(statement));
}

void SaveFile::Execute(const char* sql) {
    Check(sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr));
}

void SaveFile::RollBack() {
    // Autocommit is off only inside a transaction. Some errors make SQLite roll back by itself,
    // and then there is nothing left to undo.
    if (!sqlite3_get_autocommit(_db.get())) sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

SaveFile::Statement SaveFile::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(_db.get(), sql, -1, &statement, nullptr));
    return {statement, sqlite3_finalize};
}

int SaveFile::Check(int code) const {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return code;
    // Our statements are fixed, so a plain error means that the file's header or table is not ours.
    throw Error(sqlite3_errmsg(_db.get()), code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR);
}
