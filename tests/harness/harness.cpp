// The virtual clock, the scheduled input and the screen access of the tests.
#include "harness/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "harness/test_devices.h"
#include "harness/test_platform.h"
#include "harness/trace.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "tools/worlds/move_letters.h"
#include "world/world.h"

namespace {

bool started = false;
// Ordered by virtual time; actions with equal times keep the order in which they were added.
std::multimap<uint64_t, std::function<void()>> schedule;
std::deque<uint32_t> feed;
std::vector<uint32_t> waits;
std::vector<UpdateRect> updates;
std::function<void()> update_action;
std::function<void()> wait_action;
// Zero means no limit.
uint64_t time_limit = 0;
bool limit_hit = false;

void push(uint8_t type, uint32_t sym = 0, uint16_t unicode = 0)
{
    test_seam.events.push_back(InputEvent{type, sym, unicode});
}

// Scheduled actions run first, then the feed, then the wait action, and the time limit is checked
// last. A key pushed by a scheduled action therefore holds the feed back until a later wait.
void on_wait(uint32_t ms)
{
    waits.push_back(ms);
    trace_wait(ms);
    // Actions may schedule more actions, so take them one at a time.
    while (!schedule.empty() && schedule.begin()->first <= test_seam.now_ms) {
        // Moved out and erased before it runs, since the action may change the schedule itself.
        // One it adds for a time already reached still runs in this same wait.
        auto action = std::move(schedule.begin()->second);
        schedule.erase(schedule.begin());
        action();
    }
    if (!feed.empty() && !events_pending()) {
        const uint32_t sym = feed.front();
        feed.pop_front();
        push_key_down(sym);
        push_key_up(sym);
    }
    if (wait_action) wait_action();
    // The limit itself is still allowed: with a limit of 1000, time 1000 passes and 1001 trips it.
    if (time_limit != 0 && test_seam.now_ms > time_limit) {
        limit_hit = true;
        // Pushed only on an empty queue, so unread quits don't pile up over many waits.
        if (!events_pending()) push_quit();
    }
}

void on_update(int x, int y, int w, int h)
{
    // Logged before the action runs, so the action finds its own rectangle at update_log().back().
    updates.push_back({x, y, w, h});
    trace_push(x, y, w, h);
    if (update_action) update_action();
}

}  // namespace

void harness_start()
{
    if (started) return;
    started = true;
    test_devices.open();
}

void harness_reset(unsigned seed)
{
    test_devices.reset();
    reset_game_state();
    test_devices.attach();
    build_world_table();
    stop_trace();
    install_test_platform();
    test_seam.on_wait = on_wait;
    test_seam.on_update = on_update;
    // Left-over actions must go, as they may refer to locals of a test that has ended.
    schedule.clear();
    feed.clear();
    waits.clear();
    updates.clear();
    update_action = nullptr;
    wait_action = nullptr;
    time_limit = 0;
    limit_hit = false;
    std::srand(seed);

    // Each scenario gets a working directory of its own for the save file.
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X's in place, so it needs the string's own
    // writable buffer.
    const char* directory = mkdtemp(pattern.data());
    // Going on after a failure would leave the scenario in the previous working directory, among
    // another scenario's files.
    if (directory == nullptr || chdir(directory) != 0) std::abort();
}

uint64_t now_ms()
{
    return test_seam.now_ms;
}

// The action never runs at once: a time already past waits for the next wait.
void at_ms(uint64_t when, std::function<void()> action)
{
    schedule.emplace(when, std::move(action));
}

void push_key_down(uint32_t sym, uint16_t unicode)
{
    push(event_key_down, sym, unicode);
}

void push_key_up(uint32_t sym)
{
    push(event_key_up, sym);
}

void push_quit()
{
    push(event_quit);
}

// Any event the game does not look at.
void push_mouse_motion()
{
    constexpr uint8_t event_mouse_motion = 4;
    push(event_mouse_motion);
}

void key_down_at(uint64_t when, uint32_t sym, uint16_t unicode)
{
    at_ms(when, [sym, unicode] { push_key_down(sym, unicode); });
}

void key_up_at(uint64_t when, uint32_t sym)
{
    at_ms(when, [sym] { push_key_up(sym); });
}

void quit_at(uint64_t when)
{
    at_ms(when, [] { push_quit(); });
}

bool events_pending()
{
    return !test_seam.events.empty();
}

void feed_keys(const std::vector<uint32_t>& syms)
{
    // Appended behind keys still unfed, so successive calls play in order.
    feed.insert(feed.end(), syms.begin(), syms.end());
}

void feed_moves(const std::string& moves)
{
    for (const char move : moves) {
        switch (direction_of(move)) {
        case direction_right: feed.push_back(key_right); break;
        case direction_left: feed.push_back(key_left); break;
        case direction_up: feed.push_back(key_up); break;
        case direction_down: feed.push_back(key_down); break;
        default: break;
        }
    }
}

// Zero means that the last key was pushed, not that the game has read it; events_pending() tells
// that.
std::size_t keys_left_to_feed()
{
    return feed.size();
}

void at_each_wait(std::function<void()> action)
{
    wait_action = std::move(action);
}

void at_each_update(std::function<void()> action)
{
    update_action = std::move(action);
}

// Counted from the reset, not from this call; a new limit does not clear an earlier hit.
void set_time_limit(uint64_t limit)
{
    time_limit = limit;
}

bool time_limit_hit()
{
    return limit_hit;
}

const std::vector<uint32_t>& wait_log()
{
    return waits;
}

const std::vector<UpdateRect>& update_log()
{
    return updates;
}

// The clock runs on, so sum_of_waits() afterwards counts from here while now_ms() still counts
// from the reset.
void clear_logs()
{
    waits.clear();
    updates.clear();
}

uint64_t sum_of_waits()
{
    // Summed in 64 bits, as a total of 32-bit waits could wrap.
    uint64_t sum = 0;
    for (const uint32_t ms : waits) sum += ms;
    return sum;
}

uint32_t screen_pixel(int x, int y)
{
    // Unchecked: x and y must lie on the screen.
    return platform.screen_pixels()[y * screen_width + x];
}

std::vector<uint32_t> screen_pixels()
{
    std::vector<uint32_t> pixels(320 * 256);
    // Pixel (10, 21) lands at 21 * 320 + 10 = 6730; dividing by 320 gives the row back, and the
    // remainder the column.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 320; ++x) pixels[static_cast<std::size_t>(y * 320 + x)] = screen_pixel(x, y);
    return pixels;
}

std::vector<uint8_t> read_file(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    // A stream that failed to open yields no bytes, so a missing file and an empty one look the
    // same.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
