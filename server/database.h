// The world table in PostgreSQL, behind a few named queries. Each takes this
// thread's connection (opened, and the schema applied, on first use), catches
// the database library's exceptions here and returns a plain result: a
// server whose database went away answers "unavailable" and opens a new
// connection on the next request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/submission.h"

enum class DbStatus {
    ok,
    duplicate,  // the same record is already in the table: the entry is the first one
    not_found,
    unavailable,  // the database cannot be reached, or is shutting down
    failed,       // anything else (logged)
};

struct Entry {
    int64_t id = 0;
    int64_t rank = 0;
    std::string name;
    uint16_t world = 0;
    uint32_t pushes = 0;
    uint32_t moves = 0;
    std::string arrived;  // UTC, ISO 8601
    std::string record;   // only from entry_by_id
};

struct InsertResult {
    DbStatus status = DbStatus::failed;
    Entry entry;           // the new entry, or with duplicate the first one
    double rank_ms = 0.0;  // the time the rank took to compute
};

struct PageResult {
    DbStatus status = DbStatus::failed;
    std::vector<Entry> entries;
    int64_t total = 0;  // entries in the table
};

struct EntryResult {
    DbStatus status = DbStatus::failed;
    Entry entry;
};

// Where the database is: a connection URI or key=value string, or empty for
// libpq's own PG* variables. Set once before serving.
void set_database_address(const std::string& address);

// Applies the schema now (the server also does it on every first connection).
DbStatus apply_schema();

// Stores a proven game in one transaction and returns its entry with its
// rank, only once the transaction is committed.
InsertResult insert_game(const std::string& name, const ProvenGame& game);
// `limit` entries from rank `offset` + 1 on.
PageResult table_page(int64_t offset, int limit);
// One entry, its record and its rank.
EntryResult entry_by_id(int64_t id);
// Whether the database answers.
DbStatus database_health();
