// The named queries of the world table, on libpqxx.
#include "server/database.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <random>

namespace {

std::string database_address;

// The schema, applied under a lock so that instances starting together do
// not race. The rank of an entry counts the entries above it without counting
// the table: those of further worlds from per-world totals, those of its own
// world with a lower score, or the same score and an earlier arrival, from
// per-score totals (both spread over shards, so that sends of one world and
// score do not queue on one row).
constexpr const char* schema_sql = R"sql(
SELECT pg_advisory_xact_lock(7243110024);
CREATE TABLE IF NOT EXISTS games (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name text NOT NULL CHECK (char_length(name) BETWEEN 1 AND 9),
    record text NOT NULL,
    record_hash bytea NOT NULL UNIQUE,
    world smallint NOT NULL CHECK (world BETWEEN 1 AND 35),
    pushes integer NOT NULL CHECK (pushes >= 0),
    moves integer NOT NULL CHECK (moves >= 0),
    score bigint NOT NULL CHECK (score = 3 * pushes::bigint + moves),
    arrived timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS games_by_rank ON games (world DESC, score, id);
CREATE TABLE IF NOT EXISTS world_totals (
    world smallint NOT NULL,
    shard smallint NOT NULL,
    entries bigint NOT NULL,
    PRIMARY KEY (world, shard)
);
CREATE TABLE IF NOT EXISTS score_totals (
    world smallint NOT NULL,
    score bigint NOT NULL,
    shard smallint NOT NULL,
    entries bigint NOT NULL,
    PRIMARY KEY (world, score, shard)
);
)sql";

constexpr int total_shards = 16;

// The statements of a send, the ones the pgbench floor runs too.
constexpr const char* insert_sql = R"sql(
INSERT INTO games (name, record, record_hash, world, pushes, moves, score)
VALUES ($1, $2, sha256(convert_to($2, 'UTF8')), $3, $4, $5, $6)
ON CONFLICT (record_hash) DO NOTHING
RETURNING id, to_char(arrived AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"'))sql";
constexpr const char* count_sql = R"sql(
INSERT INTO world_totals (world, shard, entries) VALUES ($1, $2, 1)
ON CONFLICT (world, shard) DO UPDATE SET entries = world_totals.entries + 1)sql";
constexpr const char* count_score_sql = R"sql(
INSERT INTO score_totals (world, score, shard, entries) VALUES ($1, $2, $3, 1)
ON CONFLICT (world, score, shard) DO UPDATE SET entries = score_totals.entries + 1)sql";
// The rank of an entry already stored: those of its world and score that
// arrived earlier are counted on the index.
constexpr const char* rank_sql = R"sql(
SELECT (SELECT coalesce(sum(entries), 0) FROM world_totals WHERE world > $1)
     + (SELECT coalesce(sum(entries), 0) FROM score_totals WHERE world = $1 AND score < $2)
     + (SELECT count(*) FROM games WHERE world = $1 AND score = $2 AND id < $3) + 1)sql";
// The rank of the entry just stored, in its own transaction: every entry of
// its world and score in the totals arrived before it, but for the few that
// were stored after it and committed meanwhile. Its own count, already in
// the totals, stands for the 1 of the first place.
constexpr const char* new_rank_sql = R"sql(
SELECT (SELECT coalesce(sum(entries), 0) FROM world_totals WHERE world > $1)
     + (SELECT coalesce(sum(entries), 0) FROM score_totals WHERE world = $1 AND score <= $2)
     - (SELECT count(*) FROM games WHERE world = $1 AND score = $2 AND id > $3))sql";
constexpr const char* first_sql = R"sql(
SELECT id, name, world, pushes, moves, to_char(arrived AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"'), score
FROM games WHERE record_hash = sha256(convert_to($1, 'UTF8')))sql";
constexpr const char* page_sql = R"sql(
SELECT id, name, world, pushes, moves, to_char(arrived AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"')
FROM games ORDER BY world DESC, score, id LIMIT $1 OFFSET $2)sql";
constexpr const char* total_sql = "SELECT coalesce(sum(entries), 0) FROM world_totals";
constexpr const char* entry_sql = R"sql(
SELECT id, name, world, pushes, moves, to_char(arrived AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"'), score, record
FROM games WHERE id = $1)sql";

thread_local std::unique_ptr<pqxx::connection> connection;

pqxx::connection& this_threads_connection()
{
    if (!connection) {
        auto fresh = std::make_unique<pqxx::connection>(database_address);
        {
            pqxx::work work(*fresh);
            work.exec(schema_sql);
            work.commit();
        }
        fresh->prepare("insert", insert_sql);
        fresh->prepare("count", count_sql);
        fresh->prepare("count_score", count_score_sql);
        fresh->prepare("rank", rank_sql);
        fresh->prepare("new_rank", new_rank_sql);
        fresh->prepare("first", first_sql);
        fresh->prepare("page", page_sql);
        fresh->prepare("total", total_sql);
        fresh->prepare("entry", entry_sql);
        connection = std::move(fresh);
    }
    return *connection;
}

// SQLSTATE classes of a database that is away: connection exceptions (08),
// operator intervention (57: shutting down, starting up), insufficient
// resources (53).
bool database_away(const std::string& state)
{
    return state.rfind("08", 0) == 0 || state.rfind("57", 0) == 0 || state.rfind("53", 0) == 0;
}

// Runs `query` on this thread's connection; the library's exceptions end here.
template <typename Query>
DbStatus run(const char* what, Query query)
{
    try {
        return query(this_threads_connection());
    } catch (const pqxx::broken_connection& e) {
        connection.reset();
        return DbStatus::unavailable;
    } catch (const pqxx::in_doubt_error& e) {
        // The commit may or may not have landed: no success is claimed, and
        // a resend finds the entry if it did.
        connection.reset();
        return DbStatus::unavailable;
    } catch (const pqxx::sql_error& e) {
        connection.reset();
        if (database_away(e.sqlstate())) return DbStatus::unavailable;
        std::fprintf(stderr, "pellmora2-server: %s: %s\n", what, e.what());
        return DbStatus::failed;
    } catch (const std::exception& e) {
        connection.reset();
        std::fprintf(stderr, "pellmora2-server: %s: %s\n", what, e.what());
        return DbStatus::failed;
    }
}

Entry entry_of(const pqxx::row& row)
{
    Entry entry;
    entry.id = row[0].as<int64_t>();
    entry.name = row[1].as<std::string>();
    entry.world = row[2].as<uint16_t>();
    entry.pushes = row[3].as<uint32_t>();
    entry.moves = row[4].as<uint32_t>();
    entry.arrived = row[5].as<std::string>();
    return entry;
}

int64_t rank_of(pqxx::transaction_base& work, int world, int64_t score, int64_t id)
{
    return work.exec_prepared1("rank", world, score, id)[0].as<int64_t>();
}

int random_shard()
{
    thread_local std::minstd_rand generator(std::random_device{}());
    return static_cast<int>(generator() % total_shards);
}

}  // namespace

void set_database_address(const std::string& address)
{
    database_address = address;
}

DbStatus apply_schema()
{
    return run("schema", [](pqxx::connection&) { return DbStatus::ok; });
}

InsertResult insert_game(const std::string& name, const ProvenGame& game)
{
    InsertResult result;
    const int64_t score = 3 * int64_t(game.pushes) + game.moves;
    result.status = run("insert", [&](pqxx::connection& c) {
        pqxx::work work(c);
        const pqxx::result inserted = work.exec_prepared("insert", name, game.canonical, int(game.world),
                                                         int64_t(game.pushes), int64_t(game.moves), score);
        if (inserted.empty()) {
            // The same game is in the table already: name the first entry.
            const pqxx::result first = work.exec_prepared("first", game.canonical);
            if (first.empty()) return DbStatus::failed;
            result.entry = entry_of(first[0]);
            result.entry.rank = rank_of(work, result.entry.world, first[0][6].as<int64_t>(), result.entry.id);
            work.commit();
            return DbStatus::duplicate;
        }
        result.entry.id = inserted[0][0].as<int64_t>();
        result.entry.arrived = inserted[0][1].as<std::string>();
        result.entry.name = name;
        result.entry.world = game.world;
        result.entry.pushes = game.pushes;
        result.entry.moves = game.moves;
        work.exec_prepared("count", int(game.world), random_shard());
        work.exec_prepared("count_score", int(game.world), score, random_shard());
        const auto start = std::chrono::steady_clock::now();
        result.entry.rank = work.exec_prepared1("new_rank", int(game.world), score, result.entry.id)[0].as<int64_t>();
        result.rank_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        work.commit();
        return DbStatus::ok;
    });
    return result;
}

PageResult table_page(int64_t offset, int limit)
{
    PageResult result;
    result.status = run("page", [&](pqxx::connection& c) {
        pqxx::read_transaction work(c);
        result.total = work.exec_prepared1("total")[0].as<int64_t>();
        const pqxx::result rows = work.exec_prepared("page", limit, offset);
        int64_t rank = offset;
        for (const pqxx::row& row : rows) {
            result.entries.push_back(entry_of(row));
            result.entries.back().rank = ++rank;
        }
        return DbStatus::ok;
    });
    return result;
}

EntryResult entry_by_id(int64_t id)
{
    EntryResult result;
    result.status = run("entry", [&](pqxx::connection& c) {
        pqxx::read_transaction work(c);
        const pqxx::result rows = work.exec_prepared("entry", id);
        if (rows.empty()) return DbStatus::not_found;
        result.entry = entry_of(rows[0]);
        result.entry.record = rows[0][7].as<std::string>();
        result.entry.rank = rank_of(work, result.entry.world, rows[0][6].as<int64_t>(), id);
        return DbStatus::ok;
    });
    return result;
}

DbStatus database_health()
{
    return run("health", [](pqxx::connection& c) {
        pqxx::nontransaction work(c);
        work.exec("SELECT 1");
        return DbStatus::ok;
    });
}
