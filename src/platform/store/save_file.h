#pragma once

#include <memory>
#include <stdexcept>

#include "platform/base/strings.h"
#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

// The SQLite file behind the store.
class SaveFile {
public:
    struct Error : std::runtime_error {
        Error(const std::string& message, bool damaged) : runtime_error(message), damaged(damaged) {}
        bool damaged;  // as against a disk that is full or read-only
    };

    // A kill loses no committed transaction; a power cut may lose the last few, but never tears one.
    static constexpr const char* kPragmas =
        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

    // Opens or makes the file, and reads all of it into `values`.
    SaveFile(const std::string& path, StringMap<store::Value>& values);

    // Null deletes the key.
    void Write(std::string_view key, const store::Value* value);
    void Execute(const char* sql);
    void RollBack();

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    Statement Prepare(const char* sql);
    void CheckSound();
    void ReadAll(StringMap<store::Value>& values);
    int Check(int code) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _db;
    Statement _upsert, _delete;
};
