// The per-address request buckets.
#include "server/rate_limit.h"

#include <cmath>
#include <mutex>
#include <random>
#include <unordered_map>

namespace {

// Limits how often an address may ask, with one token bucket per address in a map that a single
// mutex guards. take_request hashes the address, tops its bucket up for the time since its last
// visit, then takes one token or works out the wait. No timer refills the buckets: the stored
// tokens change only when the address asks again.
struct Bucket {
    double tokens = 0.0;
    std::chrono::steady_clock::time_point at;
};

std::mutex buckets_lock;
std::unordered_map<uint64_t, Bucket> buckets;
constexpr std::size_t buckets_before_pruning = 100000;

// FNV-1a of the address with a salt chosen at start: the table holds no address.
uint64_t address_key(std::string_view address)
{
    static const uint64_t salt = (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    uint64_t hash = 0xcbf29ce484222325u ^ salt;
    for (char c : address) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

double refilled(const RateLimit& rate, const Bucket& bucket, std::chrono::steady_clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    // With 120 requests per 60 s, a bucket left at 10 tokens holds 10 + 5 * 120 / 60 = 20 after 5
    // s.
    const double tokens = bucket.tokens + seconds * rate.limit / rate.window_seconds;
    return tokens < rate.limit ? tokens : rate.limit;
}

}  // namespace

int take_request(const RateLimit& rate, std::string_view address, std::chrono::steady_clock::time_point now)
{
    if (rate.limit <= 0) return 0;
    const uint64_t key = address_key(address);
    std::lock_guard<std::mutex> hold(buckets_lock);
    if (buckets.size() >= buckets_before_pruning) {
        for (auto it = buckets.begin(); it != buckets.end();) {
            // A full bucket equals the one a new address gets, so erasing it changes no answer.
            if (refilled(rate, it->second, now) >= rate.limit) it = buckets.erase(it);
            else ++it;
        }
    }
    // A new address starts with a full bucket, so its first request passes.
    auto [it, fresh] = buckets.try_emplace(key, Bucket{double(rate.limit), now});
    Bucket& bucket = it->second;
    if (!fresh) {
        bucket.tokens = refilled(rate, bucket, now);
        bucket.at = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    // A whole second more than needed only when the wait is not whole.
    const int wait = static_cast<int>(std::ceil((1.0 - bucket.tokens) * rate.window_seconds / rate.limit - 1e-9));
    return wait < 1 ? 1 : wait;
}
