/*
 * Compares one write through the game's store with the same kind of write made straight to SQLite.
 * Both overwrite a single key with a growing number, so the value changes every time, and both
 * open their database before the clock starts.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/store/save_file.h"
#include "support/sandbox.h"

namespace {

void StoreWrite(benchmark::State& state) {
    const TempFolder folder;
    store::Open(folder.path());
    int gold = 0;
    for (auto _ : state) store::Set("gold", ++gold);
    store::Close();
}
BENCHMARK(StoreWrite)->Name("Store/Write")->Unit(benchmark::kMicrosecond);

// The floor under Store/Write.
void RawSqlite(benchmark::State& state) {
    const TempFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() + "/raw.db").c_str(), &db);
    sqlite3_exec(db, SaveFile::kPragmas, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE t (key TEXT PRIMARY KEY, value) WITHOUT ROWID", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once, so parsing is not timed. The first run inserts the row and later ones update
    // it; one binding of ?1 serves both places.
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES ('gold', ?1) ON CONFLICT DO UPDATE SET value = ?1", -1, &upsert,
                       nullptr);
    int gold = 0;
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 1, ++gold);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        // Without the reset, the next bind on this statement would be refused.
        sqlite3_reset(upsert);
    }
    // A statement left open would make sqlite3_close fail as busy.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(RawSqlite)->Name("Store/RawSqlite")->Unit(benchmark::kMicrosecond);

}  // namespace
