#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The server's data on disk: one SQLite file, every value bound, never spliced into the SQL.
class Store {
public:
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;
    using Row = std::vector<Value>;

    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void Execute(const std::string& sql, const std::vector<Value>& bound = {});
    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& bound = {});

    static std::string Text(const Value& value);
    static int64_t Number(const Value& value);

private:
    sqlite3_stmt* Prepare(const std::string& sql, const std::vector<Value>& bound);

    sqlite3* _db = nullptr;
};
