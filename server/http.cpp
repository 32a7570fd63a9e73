// The routes of the API, the static site, and the limits every request meets.
#include "server/http.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/database.h"
#include "server/request_deadline.h"
#include "server/submission.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Answers HTTP requests from the game table as JSON. before_routing runs ahead of the route match
// and settles rate, framing and declared size; a handler then checks its input, calls the database
// and answers through send_json, send_error or send_unavailable. serve fills the two pointers
// below before it listens, and the handlers read their options through the first. The deadline
// watch knows a request by its remote address and port: request_arrived marks it as in,
// request_done as answered.
constexpr int default_page_size = 100;
constexpr int max_page_size = 100;
constexpr int retry_after_unavailable = 2;

// Points at the caller's object, not at a copy, so that object must outlive serve.
const ServerOptions* options_in_use = nullptr;
// Set only around the listening: a signal handler takes no argument of its own and finds the
// server here.
httplib::Server* running_server = nullptr;

void send_json(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json");
}

void send_error(httplib::Response& res, const ApiError& error)
{
    res.status = error.status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(error_body(error), "application/json");
}

// Statuses other than unavailable all become a 500, so callers sort out ok, duplicate and
// not_found first.
void send_unavailable(httplib::Response& res, DbStatus status)
{
    if (status == DbStatus::unavailable) {
        res.set_header("Retry-After", std::to_string(retry_after_unavailable));
        send_error(res, {503, "unavailable", "the table is out of reach for a moment; try again"});
    } else {
        send_error(res, {500, "failed", "the table could not be read or written"});
    }
}

Json entry_json(const Entry& entry)
{
    // The score follows the table's own rule, widened before the product: 120 pushes and 300 moves
    // give 660, while 2,000,000,000 pushes alone give 6,000,000,000, past 32 bits.
    Json json = {{"id", entry.id},
                 {"rank", entry.rank},
                 {"name", entry.name},
                 {"world", entry.world},
                 {"pushes", entry.pushes},
                 {"moves", entry.moves},
                 {"score", 3 * uint64_t(entry.pushes) + entry.moves},
                 {"arrived", entry.arrived}};
    // Only entry_by_id fills the record, so table pages and the answers to a send go out without
    // it.
    if (!entry.record.empty()) json["record"] = entry.record;
    return json;
}

// The client's address: the peer, or the last address a trusted proxy added.
std::string client_address(const httplib::Request& req)
{
    for (const std::string& proxy : options_in_use->trusted_proxies) {
        // The header counts only when the peer is a listed proxy; from others it is just the
        // client's own claim.
        if (req.remote_addr != proxy) continue;
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        // Entries before the last comma may come from the client itself. "a, b " is cut to " b "
        // and trimmed to "b"; an empty rest falls back to the peer.
        const std::size_t comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') last.erase(0, 1);
        while (!last.empty() && last.back() == ' ') last.pop_back();
        if (!last.empty()) return last;
    }
    return req.remote_addr;
}

// A refusal before the body is read: the connection is closed after the
// answer, as the unread body would otherwise be taken for the next request.
httplib::Server::HandlerResponse refuse(const httplib::Request& req, httplib::Response& res, const ApiError& error)
{
    const std::string length = req.get_header_value("Content-Length");
    // With no body announced nothing is left unread, and the connection may stay open.
    if (req.has_header("Transfer-Encoding") || (!length.empty() && length != "0"))
        res.set_header("Connection", "close");
    send_error(res, error);
    return httplib::Server::HandlerResponse::Handled;
}

httplib::Server::HandlerResponse before_routing(const httplib::Request& req, httplib::Response& res)
{
    const bool api = req.path.rfind("/api/", 0) == 0;
    // Only API calls draw on the rate; files of the static site do not.
    if (api) {
        const int wait = take_request(options_in_use->rate, client_address(req), Clock::now());
        if (wait > 0) {
            res.set_header("Retry-After", std::to_string(wait));
            return refuse(req, res, {429, "too_many_requests", "too many requests from this address; try again later"});
        }
    }
    // A chunked body declares no size that could be held against body_limit before reading.
    if (req.has_header("Transfer-Encoding"))
        return refuse(req, res, {411, "length_required", "send the body whole, with a Content-Length"});
    if (req.has_header("Content-Length")) {
        const std::string length = req.get_header_value("Content-Length");
        // Twelve digits at most keep std::stoull from overflowing, and the digit test stops a
        // "-1", which it would wrap to a huge value.
        const bool digits =
            !length.empty() && length.size() <= 12 && length.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) return refuse(req, res, {400, "bad_request", "the Content-Length is not a number"});
        if (std::stoull(length) > body_limit)
            return refuse(req, res,
                          {413, "too_large", "the body is over the limit of " + std::to_string(body_limit) + " bytes"});
    }
    // A request without a body has arrived whole with its headers; a send's
    // body is read, under the same bound, by its handler.
    const std::string length = req.get_header_value("Content-Length");
    if (length.empty() || length == "0") request_arrived(req.remote_addr, req.remote_port);
    return httplib::Server::HandlerResponse::Unhandled;
}

// Reads, parses, proves and stores, in that order, so nothing reaches the table unproven. An
// ApiError with status 0 means the step passed.
void post_game(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read_content)
{
    // The body must arrive within the request's time, however slowly each
    // receive comes; the headers' own time is bounded by the deadline watch.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options_in_use->request_seconds);
    std::string body;
    bool late = false;
    bool too_large = false;
    const bool whole = read_content([&](const char* data, std::size_t size) {
        // The assignment sets the flag and its negation returns false, which ends the reading.
        // `whole` is then false too, so the flags must be looked at before it.
        if (Clock::now() > deadline) return !(late = true);
        // Tested before appending: the body never grows past body_limit, and one of exactly that
        // size still passes.
        if (body.size() + size > body_limit) return !(too_large = true);
        body.append(data, size);
        return true;
    });
    request_arrived(req.remote_addr, req.remote_port);
    // A body not read to its end is not taken for the next request.
    if (late || too_large || !whole) res.set_header("Connection", "close");
    if (late) return send_error(res, {408, "too_slow", "the request took too long to arrive"});
    if (too_large) return send_error(res, {413, "too_large", "the body is over the limit"});
    if (!whole) return send_error(res, {400, "bad_request", "the body could not be read"});

    Submission submission;
    ApiError error = parse_submission(body, submission);
    if (error.status != 0) return send_error(res, error);
    ProvenGame game;
    error = prove_game(submission, game);
    if (error.status != 0) return send_error(res, error);

    const InsertResult inserted = insert_game(submission.name, game);
    // The entry is the one stored first, so its name may differ from the one just sent. A resend
    // after a commit of unknown outcome also ends here if that commit landed.
    if (inserted.status == DbStatus::duplicate) {
        Json answer = {{"error", "duplicate"},
                       {"message", "this game is in the table already"},
                       {"entry", entry_json(inserted.entry)}};
        return send_json(res, 409, answer);
    }
    if (inserted.status != DbStatus::ok) return send_unavailable(res, inserted.status);
    // The header's dur is in milliseconds, as rank_ms is.
    res.set_header("Server-Timing", "rank;dur=" + std::to_string(inserted.rank_ms));
    res.set_header("Location", "/api/games/" + std::to_string(inserted.entry.id));
    send_json(res, 201, entry_json(inserted.entry));
}

// A query parameter as a whole number in [low, high], or `fallback` when absent.
bool number_parameter(const httplib::Request& req, const char* key, int64_t low, int64_t high, int64_t fallback,
                      int64_t& value)
{
    // False means present but malformed or out of range; `value` may then hold the rejected number
    // and must not be used.
    value = fallback;
    if (!req.has_param(key)) return true;
    const std::string text = req.get_param_value(key);
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoll(text);
    return value >= low && value <= high;
}

// The first page is asked for far more than any other: one answer a second
// is shared by every request of this instance.
std::mutex first_page_lock;
// Both fields are guarded by first_page_lock. An empty body means that no first page has been
// answered yet.
std::string first_page_body;
Clock::time_point first_page_at;

void get_table(const httplib::Request& req, httplib::Response& res)
{
    int64_t page = 1;
    int64_t size = default_page_size;
    if (!number_parameter(req, "page", 1, 1000000, 1, page) ||
        !number_parameter(req, "per_page", 1, max_page_size, default_page_size, size))
        return send_error(res, {400, "bad_parameter", "page is a number from 1, per_page from 1 to 100"});
    // Compares values, not presence: an explicit page=1&per_page=100 shares the kept answer too.
    const bool first = page == 1 && size == default_page_size;
    if (first) {
        // The lock ends with this block, so it is not held while the database works.
        std::lock_guard<std::mutex> hold(first_page_lock);
        if (!first_page_body.empty() && Clock::now() - first_page_at < std::chrono::seconds(1)) {
            res.set_header("Cache-Control", "no-store");
            res.set_content(first_page_body, "application/json");
            return;
        }
    }
    // Page 3 of 100 skips (3 - 1) * 100 = 200 entries and starts at rank 201. A page past the end
    // is a 200 with no entries and the true total.
    const PageResult result = table_page((page - 1) * size, static_cast<int>(size));
    if (result.status != DbStatus::ok) return send_unavailable(res, result.status);
    Json entries = Json::array();
    for (const Entry& entry : result.entries) entries.push_back(entry_json(entry));
    const Json answer = {{"entries", entries}, {"page", page}, {"per_page", size}, {"total", result.total}};
    send_json(res, 200, answer);
    // Failures have returned above, so only a good answer is kept.
    if (first) {
        std::lock_guard<std::mutex> hold(first_page_lock);
        first_page_body = res.body;
        first_page_at = Clock::now();
    }
}

void get_entry(const httplib::Request& req, httplib::Response& res)
{
    const std::string id_text = req.matches[1];
    // The route admits digits only, and 18 of them always fit int64_t; a 19-digit number could
    // make std::stoll throw.
    if (id_text.size() > 18) return send_error(res, {404, "not_found", "no such entry"});
    const EntryResult result = entry_by_id(std::stoll(id_text));
    if (result.status == DbStatus::not_found) return send_error(res, {404, "not_found", "no such entry"});
    if (result.status != DbStatus::ok) return send_unavailable(res, result.status);
    send_json(res, 200, entry_json(result.entry));
}

void get_health(const httplib::Request&, httplib::Response& res)
{
    // Healthy means that the database answers, not merely that this process runs.
    const DbStatus status = database_health();
    if (status != DbStatus::ok) return send_unavailable(res, status);
    send_json(res, 200, {{"status", "ok"}});
}

// The library's own answers (400, 404, 413, ...) come with no body: give them one.
httplib::Server::HandlerResponse on_error(const httplib::Request&, httplib::Response& res)
{
    // Answers made by send_error already have a body and pass unchanged.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const char* code = res.status == 404   ? "not_found"
                       : res.status == 405 ? "method_not_allowed"
                       : res.status == 413 ? "too_large"
                       : res.status == 414 ? "uri_too_long"
                       : res.status >= 500 ? "failed"
                                           : "bad_request";
    send_error(res, {res.status, code, "the request was refused (" + std::to_string(res.status) + ")"});
    return httplib::Server::HandlerResponse::Handled;
}

void on_exception(const httplib::Request&, httplib::Response& res, std::exception_ptr)
{
    send_error(res, {500, "failed", "the request could not be handled"});
}

void stop_on_signal(int)
{
    // Makes listen_after_bind return, and serve then cleans up on its own thread.
    if (running_server) running_server->stop();
}

}  // namespace

// Blocks until the server stops; 0 after an orderly stop, 1 when the site folder, the port or the
// listening fails.
int serve(const ServerOptions& options)
{
    options_in_use = &options;
    httplib::Server server;
    // The library owns and deletes the pool. Database connections are per thread, so the thread
    // count bounds those of the handlers as well.
    server.new_task_queue = [threads = options.threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    // These five seconds bound a single read or write, not the whole request; request_seconds does
    // that.
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(1000);
    server.set_payload_max_length(body_limit);
    server.set_pre_routing_handler(before_routing);
    // The cast picks the handler form with a return value, which on_error needs to pass an answer
    // on.
    server.set_error_handler(httplib::Server::HandlerWithResponse(on_error));
    server.set_exception_handler(on_exception);
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});

    server.Post("/api/games", post_game);
    server.Get("/api/table", get_table);
    server.Get(R"(/api/games/(\d+))", get_entry);
    server.Get("/api/health", get_health);
    if (!options.site.empty() && !server.set_mount_point("/", options.site)) {
        std::fprintf(stderr, "pellmora2-server: %s: no such folder\n", options.site.c_str());
        return 1;
    }

    // Binding comes apart from listening so that the real port is known for the watch and the
    // message below; with port 0 the system chooses one.
    int port = options.port;
    if (port == 0) port = server.bind_to_any_port(options.host);
    else if (!server.bind_to_port(options.host, port)) port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "pellmora2-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    watch_request_deadlines(port, options.request_seconds);
    // After each answer: the next request's time starts, and a refused body is not read.
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        request_done(req.remote_addr, req.remote_port);
        // Matches the exact "close" that refuse and post_game set.
        if (res.get_header_value("Connection") == "close") end_connection(req.remote_addr, req.remote_port);
    });

    // Set before the handlers are installed, so that the first signal already finds the server.
    running_server = &server;
    std::signal(SIGINT, stop_on_signal);
    std::signal(SIGTERM, stop_on_signal);
    // Writing to a connection the client has closed would otherwise end the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    // Into a pipe or file stdout is buffered, and whoever waits for the port would not see the
    // line yet.
    std::fflush(stdout);
    const bool ok = server.listen_after_bind();
    // Cleared before `server` is destroyed on return, so a late signal finds null and does
    // nothing.
    running_server = nullptr;
    stop_watching_request_deadlines();
    return ok ? 0 : 1;
}
