// pellmora2-server: the world Hall of Fame. Serves the web site and the JSON
// API of the world table, proving every game by playing it again.
//
//     pellmora2-server [--host H] [--port P] [--site DIR] [--threads N]
//                      [--rate-limit N] [--rate-window S] [--trusted-proxy ADDR]...
//                      [--request-seconds S] [--database URL] [--apply-schema]
//
// The database is PELLMORA_DATABASE_URL, or --database, or libpq's PG*
// variables (PGHOST, PGPORT, PGDATABASE, PGUSER, ...).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/database.h"
#include "server/http.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: pellmora2-server [--host H] [--port P] [--site DIR] [--threads N]\n"
                 "                        [--rate-limit N] [--rate-window S] [--trusted-proxy ADDR]...\n"
                 "                        [--request-seconds S] [--database URL] [--apply-schema]\n"
                 "  --port 0 takes any free port; the port is printed as \"listening on HOST:PORT\".\n"
                 "  --rate-limit 0 turns the per-address limit off (default: 120 API requests a minute).\n"
                 "  --apply-schema applies the schema and ends.\n");
    return 2;
}

bool whole_number(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high) return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    ServerOptions options;
    std::string database;
    if (const char* url = std::getenv("PELLMORA_DATABASE_URL")) database = url;
    bool schema_only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--apply-schema") {
            schema_only = true;
            continue;
        }
        if (arg == "--help") return usage(), 0;
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        int number = 0;
        if (arg == "--host") options.host = value;
        else if (arg == "--site") options.site = value;
        else if (arg == "--database") database = value;
        else if (arg == "--trusted-proxy") options.trusted_proxies.push_back(value);
        else if (arg == "--port" && whole_number(value, 0, 65535, number)) options.port = number;
        else if (arg == "--threads" && whole_number(value, 1, 1024, number)) options.threads = number;
        else if (arg == "--rate-limit" && whole_number(value, 0, 1000000, number)) options.rate.limit = number;
        else if (arg == "--rate-window" && whole_number(value, 1, 86400, number)) options.rate.window_seconds = number;
        else if (arg == "--request-seconds" && whole_number(value, 1, 3600, number)) options.request_seconds = number;
        else return usage();
    }

    // A database that does not answer is given up on quickly, and a statement
    // never runs for long: the server answers 503 instead of hanging.
    setenv("PGCONNECT_TIMEOUT", "3", 0);
    setenv("PGOPTIONS", "-c statement_timeout=5000 -c idle_in_transaction_session_timeout=10000", 0);
    set_database_address(database);
    if (schema_only) {
        const DbStatus status = apply_schema();
        if (status != DbStatus::ok) std::fprintf(stderr, "pellmora2-server: the schema could not be applied\n");
        return status == DbStatus::ok ? 0 : 1;
    }
    // The schema is applied on every first connection too, so a server
    // started before its database catches up on its own.
    if (apply_schema() != DbStatus::ok)
        std::fprintf(stderr, "pellmora2-server: the database is not reachable yet; answering 503 until it is\n");
    return serve(options);
}
