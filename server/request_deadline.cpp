// The watch over requests that arrive too slowly, by the connections' peers.
#include "server/request_deadline.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace {

using Clock = std::chrono::steady_clock;

// Cuts off clients whose request does not arrive whole in time, from one background thread that
// shares `peers` with the callers of request_arrived and request_done. Each pass lists the
// process's descriptors, picks out the connections of the watched port and compares their age with
// the bound; those two calls suspend a peer's clock and start it anew. A connection is known by
// its remote address and port as text, so callers must spell the address as connection_peer does.
struct Peer {
    Clock::time_point since;
    bool answering = false;
};

int watched_port = 0;
// Guards `peers`, and `stopping` while the watcher runs.
std::mutex lock;
std::condition_variable wake;
bool stopping = false;
std::thread watcher;
std::unordered_map<std::string, Peer> peers;

constexpr std::string_view body = R"({"error":"too_slow","message":"the request took too long to arrive"})";
const std::string too_slow_answer =
    "HTTP/1.1 408 Request Timeout\r\nContent-Type: application/json\r\n"
    "Connection: close\r\nContent-Length: " +
    std::to_string(body.size()) + "\r\n\r\n" + std::string(body);

std::string peer_key(const std::string& address, int port)
{
    return address + " " + std::to_string(port);
}

// The peer of an accepted connection of `port`, or "" for any other descriptor.
std::string connection_peer(int fd, int port)
{
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return "";
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return "";
    // No port is -1, so sockets of other families, such as Unix ones, fail the comparison below.
    int local_port = -1;
    if (local.ss_family == AF_INET) local_port = ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    if (local.ss_family == AF_INET6) local_port = ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
    if (local_port != port) return "";
    sockaddr_storage remote{};
    // getsockname has set `size` to the length of the local address, so the full room is given
    // again.
    size = sizeof remote;
    // The listening socket has the same local port but no peer, so it drops out here.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &size) != 0) return "";
    // Written as the HTTP library writes a request's remote address.
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<sockaddr*>(&remote), size, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "";
    return peer_key(host, std::atoi(service));
}

void watch(int port, int seconds)
{
    const auto bound = std::chrono::seconds(seconds);
    std::unique_lock<std::mutex> hold(lock);
    // The wait gives false after 250 ms, which starts a pass, and true once `stopping` is set; the
    // lock is held again either way.
    while (!wake.wait_for(hold, std::chrono::milliseconds(250), [] { return stopping; })) {
        // The scan makes system calls for every descriptor, so the lock is let go meanwhile and
        // request_arrived and request_done need not wait for it.
        hold.unlock();
        std::unordered_map<int, std::string> connections;
        if (DIR* dir = opendir("/proc/self/fd")) {
            while (const dirent* entry = readdir(dir)) {
                const int fd = std::atoi(entry->d_name);
                if (fd <= 2) continue;
                std::string peer = connection_peer(fd, port);
                if (!peer.empty()) connections.emplace(fd, std::move(peer));
            }
            closedir(dir);
        }
        hold.lock();
        const Clock::time_point now = Clock::now();
        std::unordered_set<std::string> seen;
        for (const auto& [fd, peer] : connections) {
            seen.insert(peer);
            const auto [it, fresh] = peers.try_emplace(peer, Peer{now, false});
            // With a bound of 10 s, a peer first seen at 0 s is left alone at exactly 10 s and cut
            // off at the first pass after that.
            if (fresh || it->second.answering || now - it->second.since <= bound) continue;
            // The descriptor may have been closed and reused meanwhile: only
            // the same peer's connection is shut down.
            if (connection_peer(fd, port) != peer) continue;
            // Its worker is still waiting for the request, so nothing else writes here.
            send(fd, too_slow_answer.data(), too_slow_answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            // The descriptor is shut down, not closed: a read blocked on it ends, while closing it
            // stays with its owner.
            shutdown(fd, SHUT_RDWR);
        }
        // Entries of closed connections go, so that a later connection from the same address and
        // port does not inherit their age.
        for (auto it = peers.begin(); it != peers.end();) {
            if (seen.count(it->first) == 0) it = peers.erase(it);
            else ++it;
        }
    }
}

}  // namespace

void watch_request_deadlines(int port, int seconds)
{
    watched_port = port;
    stopping = false;
    // The previous watcher must have been joined: assigning to a std::thread that is still
    // joinable ends the process.
    watcher = std::thread(watch, port, seconds);
}

void stop_watching_request_deadlines()
{
    {
        // Setting the flag under the lock keeps the watcher from missing it between its check and
        // its wait. The block ends before the join, because the watcher needs the lock to finish.
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    if (watcher.joinable()) watcher.join();
}

void request_arrived(const std::string& address, int port)
{
    std::lock_guard<std::mutex> hold(lock);
    // A request can arrive before any pass has seen its connection; the entry made here then has
    // no real `since`, which is not read while `answering` is set.
    peers[peer_key(address, port)].answering = true;
}

void request_done(const std::string& address, int port)
{
    std::lock_guard<std::mutex> hold(lock);
    peers[peer_key(address, port)] = Peer{Clock::now(), false};
}

void end_connection(const std::string& address, int port)
{
    const std::string peer = peer_key(address, port);
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        // A descriptor that is no connection of the port gives "", which never equals a key, since
        // a key holds at least a space and a port.
        if (fd > 2 && connection_peer(fd, watched_port) == peer) {
            shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}
