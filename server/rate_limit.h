// Requests an address may make: a bucket of `limit` requests that refills
// over `window_seconds`. Addresses are kept only as salted hashes, in memory,
// and forgotten once their bucket is full again.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

struct RateLimit {
    int limit = 0;  // 0: no limit
    double window_seconds = 60.0;
};

// Takes one request of `address` at `now`. Returns 0 when it may go on, or
// the whole seconds (at least 1) until it may try again.
int take_request(const RateLimit& rate, std::string_view address, std::chrono::steady_clock::time_point now);
