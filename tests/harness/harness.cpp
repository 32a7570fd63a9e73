// The virtual clock, the scheduled input and the screen access of the tests.
#include "harness/harness.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "harness/test_platform.h"
#include "harness/trace.h"
#include "platform/desktop/mixer.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "tools/worlds/move_letters.h"
#include "world/world.h"

namespace {

bool started = false;
std::multimap<uint64_t, std::function<void()>> schedule;
std::deque<uint32_t> feed;
std::vector<uint32_t> waits;
std::vector<UpdateRect> updates;
std::function<void()> update_action;
std::function<void()> wait_action;
uint64_t time_limit = 0;
bool limit_hit = false;

void push(const SDL_Event& event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void on_wait(uint32_t ms)
{
    waits.push_back(ms);
    trace_wait(ms);
    // Actions may schedule more actions, so take them one at a time.
    while (!schedule.empty() && schedule.begin()->first <= test_seam.now_ms) {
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
    if (time_limit != 0 && test_seam.now_ms > time_limit) {
        limit_hit = true;
        if (!events_pending()) push_quit();
    }
}

void on_update(int x, int y, int w, int h)
{
    updates.push_back({x, y, w, h});
    trace_push(x, y, w, h);
    if (update_action) update_action();
}

// The mixer's thread must stop before the process tears itself down.
void close_everything()
{
    close_audio();
    SDL_Quit();
}

}  // namespace

void harness_start()
{
    if (started) return;
    started = true;
    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO);
    std::atexit(close_everything);
    if (!open_audio()) {
        std::fprintf(stderr, "harness: no audio: %s\n", SDL_GetError());
        std::abort();
    }
    if (SDL_SetVideoMode(320, 256, 32, SDL_HWSURFACE) == nullptr) {
        std::fprintf(stderr, "harness: no screen: %s\n", SDL_GetError());
        std::abort();
    }
}

void harness_reset(unsigned seed)
{
    // A scenario that ran the shutdown closed the audio: open it again.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 && !open_audio()) std::abort();
    // A tune the last scenario left loaded is freed, not dropped with the state.
    if (game.current_music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(game.current_music);
    }
    reset_game_state();
    // A whole program run inside a test may have set the video mode again.
    game.screen = SDL_GetVideoSurface();
    build_world_table();
    stop_trace();
    install_test_platform();
    test_seam.on_wait = on_wait;
    test_seam.on_update = on_update;
    schedule.clear();
    feed.clear();
    waits.clear();
    updates.clear();
    update_action = nullptr;
    wait_action = nullptr;
    time_limit = 0;
    limit_hit = false;
    SDL_Event drained;
    while (SDL_PollEvent(&drained) != 0) {
    }
    SDL_EnableUNICODE(0);
    SDL_FillRect(game.screen, nullptr, 0);
    std::srand(seed);

    // Each scenario gets a working directory of its own for the save file.
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-test-XXXXXX").string();
    const char* directory = mkdtemp(pattern.data());
    if (directory == nullptr || chdir(directory) != 0) std::abort();
}

uint64_t now_ms()
{
    return test_seam.now_ms;
}

void at_ms(uint64_t when, std::function<void()> action)
{
    schedule.emplace(when, std::move(action));
}

void push_key_down(uint32_t sym, uint16_t unicode)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.unicode = unicode;
    push(event);
}

void push_key_up(uint32_t sym)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    push(event);
}

void push_quit()
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    push(event);
}

void push_mouse_motion()
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 10;
    event.motion.y = 10;
    push(event);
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
    SDL_Event peeked;
    return SDL_PeepEvents(&peeked, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

void feed_keys(const std::vector<uint32_t>& syms)
{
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

void clear_logs()
{
    waits.clear();
    updates.clear();
}

uint64_t sum_of_waits()
{
    uint64_t sum = 0;
    for (const uint32_t ms : waits) sum += ms;
    return sum;
}

uint32_t screen_pixel(int x, int y)
{
    return static_cast<const uint32_t*>(SDL_GetVideoSurface()->pixels)[y * 320 + x];
}

std::vector<uint32_t> screen_pixels()
{
    std::vector<uint32_t> pixels(320 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 320; ++x) pixels[static_cast<std::size_t>(y * 320 + x)] = screen_pixel(x, y);
    return pixels;
}

std::vector<uint8_t> read_file(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
