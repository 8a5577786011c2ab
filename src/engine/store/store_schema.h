#pragma once
// Private to the store: what makes a file a Velmora store.

namespace velmora::engine::store::detail {

// Marks the file as ours: a 0-byte file or another program's SQLite file opens without error,
// so only this tells a Velmora store apart. "VLMR".
inline constexpr int kApplicationId = 0x564C4D52;
inline constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps integers and texts as they came and
// the row's storage class tells which setter wrote it last.
inline constexpr const char* kCreateTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

}  // namespace velmora::engine::store::detail
