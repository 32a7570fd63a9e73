// The HTTP side: the web site's folder and the JSON API of the world table.
//
//   POST /api/games        {"name": ..., "record": ...}: the game is played
//                          again; 201 with the new entry and its rank, or 409
//                          naming the entry the same game already has
//   GET  /api/table        ?page=P&per_page=N (N up to 100): the table in rank order
//   GET  /api/games/ID     one entry, its rank and its record
//   GET  /api/health       200 while the database answers, else 503
//
// Every answer that is not a success carries a JSON body {"error", "message"}.
#pragma once

#include <string>
#include <vector>

#include "server/rate_limit.h"

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;   // 0: any free port
    std::string site;  // the web site's folder; none when empty
    int threads = 8;
    RateLimit rate{120, 60.0};
    // Proxies whose X-Forwarded-For is believed (their own address is not the client's).
    std::vector<std::string> trusted_proxies;
    // The longest a request may take to arrive, from its first byte to its last.
    int request_seconds = 10;
};

// Serves until SIGINT or SIGTERM; prints "listening on HOST:PORT" once
// listening. Returns the process's exit code.
int serve(const ServerOptions& options);
