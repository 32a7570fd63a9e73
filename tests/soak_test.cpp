// A soak of the whole program: hours of random input in virtual time on every
// screen (title, play, retry, game over, name entry, ending), with the game's
// invariants checked at every wait and every pushed rectangle.
//
// What is checked, and where:
// - at every wait: the grid keeps the size of its world and only legal cells;
//   between two waits it changes by one move's whole result (a move is
//   decided and written before its first frame): one box moving in a straight
//   line over floor onto floor, or a box and the hole it fills becoming floor
//   at the end of such a line; or it is a world freshly started; the player stands
//   inside the grid on floor or an exit, its sprite near its cell; the
//   counters and lives stay in range; the Hall of Fame stays in rank order;
//   no screen lock is held across a wait; a window close ends the run within
//   seconds of virtual time;
// - at every pushed rectangle: it is not empty, not larger than the screen,
//   meets the screen and reaches at most a label's width past its edge;
// - after every run: the save file is 246 bytes and holds the world of the
//   last save, the fullscreen flag and the Hall of Fame of the game;
// - writes outside the screen's pixels are left to AddressSanitizer in the
//   sanitizer build, where the screen is a block with guarded edges;
// - a watchdog thread ends the process if virtual time stops for a minute
//   (a loop that never waits).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/harness.h"
#include "harness/test_platform.h"
#include "harness/worlds.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/flow.h"
#include "shell/save/save_file.h"

namespace {

// Small worlds whose exits a random walk soon finds, so that a game reaches
// the ending: boxes, sliding boxes and holes, and a 20 x 15 world with blank
// cells and its exits on the screen's left and right edges.
const std::vector<std::string> short_world_shapes = {
    world_string({
        "@@@@@@@@",
        "@.B..I.@",
        "@.HP...X",
        "@.F.Y.H@",
        "@.H....@",
        "@@@X@@@@",
    }),
    world_string({
        " @@@ ",
        "@@P@@",
        "@.Y.@",
        "@.H.@",
        "@@X@@",
    }),
    world_string({
        "@@X@@",
        "@...@",
        "@.B.X",
        "@PYH@",
        "@@@@@",
    }),
    world_string({
        "                    ",
        "                    ",
        "                    ",
        "                    ",
        "                    ",
        "@@@@@@@@@@@@@@@@@@@@",
        "@..H...B....I....H.@",
        "XP...F..Y.HH.B...F.X",
        "@...H......I...Y...@",
        "@@@@@@@@@@@@@@@@@@@@",
        "@@@@@@@@@@@@@@@@@@@@",
        "@@@@@@@@@@@@@@@@@@@@",
        "@@@@@@@@@@@@@@@@@@@@",
        "@@@@@@@@@@@@@@@@@@@@",
        "@@@@@@@@@@@@@@@@@@@@",
    }),
};

// The table of short worlds: the corridor every other world.
const char* short_world(int n)
{
    static const int order[] = {0, 1, 2, 1, 3, 1};
    return short_world_shapes[order[(n - 1) % 6]].c_str();
}

enum class Screen { title, play, ending, summary, loaded_wait, name_entry };
constexpr int screen_count = 6;
constexpr const char* screen_names[screen_count] = {
    "title", "play", "ending", "game over summary", "loaded game's wait", "name entry"};

struct SoakCase {
    const char* name;
    unsigned seed;
    uint64_t virtual_minutes;
    bool short_worlds;       // the world table holds the short worlds
    uint16_t saved_world;    // the world of the save file the first run finds
    bool weak_hall_of_fame;  // that file's table lets any finished game in
    uint32_t slowest_pace;   // the longest stretch of waits between inputs, on average
    int give_up_weight;      // weight of the keys that end or restart a game: Escape, 'q', 'r',
                             // 'l' and button 1 in play, 'l' on the title
    std::vector<Screen> must_reach;
};

void PrintTo(const SoakCase& soak, std::ostream* out)
{
    *out << soak.name;
}

// --- The input: random keys, key-ups, mouse motion, joystick, window close ---

enum class Action { press, hold, release, mouse, stick };

struct Choice {
    int weight;
    Action action;
    uint32_t sym;
};

constexpr uint32_t any_letter = 1000;   // a letter key with its character
constexpr uint32_t any_digit = 1001;    // a digit key with its character
constexpr uint32_t any_unicode = 1002;  // a key with a random character
constexpr uint32_t any_arrow = 1003;

struct Driver {
    std::mt19937 random;
    uint32_t held_sym = 0;  // a key down whose key-up is due
    uint64_t release_at = 0;
    uint64_t stick_until = 0;   // the joystick goes neutral then
    uint64_t calm_until = 0;    // the current pace of input lasts until then
    uint32_t one_in = 30;       // chance of an event at a wait with an empty queue
    uint64_t quit_sent_at = 0;  // 0 until a window close was pushed
    std::array<uint64_t, screen_count> ticks{};
    uint64_t events = 0, closes = 0;
};

uint32_t pick(Driver& d, uint32_t n)
{
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(d.random);
}

Choice choose(Driver& d, const std::vector<Choice>& choices)
{
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    int r = static_cast<int>(pick(d, static_cast<uint32_t>(total)));
    for (const Choice& c : choices) {
        if (r < c.weight) return c;
        r -= c.weight;
    }
    return choices.back();
}

// The keys of each screen, and a few from the others that must do nothing there.
std::vector<Choice> choices_for(Screen screen, int give_up)
{
    using A = Action;
    // A change of tune waits for the mixer in real time, so music that is on
    // is soon switched off again.
    const int music = game.music_on != 0 ? 100 : 3;
    // clang-format off
    switch (screen) {
    case Screen::title:
        return {{60, A::press, key_space}, {2 * give_up, A::press, key_l},       {100, A::press, key_return},
                {50, A::press, key_h},     {music, A::press, key_m},   {20, A::press, key_keypad_enter},
                {8, A::press, key_escape}, {8, A::press, key_q},        {40, A::press, any_arrow},
                {10, A::press, key_r},     {10, A::press, key_s},       {20, A::press, any_letter},
                {20, A::stick, 0},         {30, A::mouse, 0},           {20, A::release, key_space}};
    case Screen::play:
        return {{400, A::hold, any_arrow},
                {200, A::press, any_arrow},
                {80, A::release, any_arrow},
                {60, A::stick, 0},
                {give_up, A::press, key_r},
                {give_up / 4, A::press, key_escape},
                {give_up / 4, A::press, key_q},
                {10, A::press, key_s},
                {give_up / 4, A::press, key_l},
                {music, A::press, key_m},
                {10, A::press, key_keypad_enter},
                {20, A::press, any_letter},
                {10, A::press, key_space},
                {10, A::press, key_return},
                {10, A::press, key_h},
                {30, A::mouse, 0}};
    case Screen::ending:
        return {{20, A::press, key_space}, {6, A::press, key_escape}, {music, A::press, key_m},
                {10, A::press, key_keypad_enter}, {10, A::stick, 0},   {30, A::press, any_arrow},
                {20, A::press, any_letter},       {10, A::press, key_q}, {20, A::mouse, 0}};
    case Screen::summary:
    case Screen::loaded_wait:
        return {{30, A::press, key_space}, {20, A::press, key_escape}, {20, A::press, key_q},
                {music, A::press, key_m},  {10, A::press, key_keypad_enter}, {10, A::stick, 0},
                {30, A::press, any_arrow}, {20, A::press, any_letter}, {10, A::press, key_l},
                {20, A::mouse, 0}};
    case Screen::name_entry:
        return {{300, A::press, any_letter},      {40, A::press, any_digit},    {60, A::press, any_unicode},
                {50, A::press, key_backspace},    {30, A::press, key_delete},   {25, A::press, key_return},
                {15, A::press, key_keypad_enter}, {20, A::hold, key_left_shift}, {20, A::press, key_escape},
                {10, A::press, key_m},            {30, A::release, any_letter}, {20, A::mouse, 0},
                {10, A::stick, 0}};
    }
    // clang-format on
    return {};
}

// A key symbol and the character the library would report with it.
std::pair<uint32_t, uint16_t> key_of(Driver& d, uint32_t sym)
{
    switch (sym) {
    case any_letter: {
        const uint32_t letter = 'a' + pick(d, 26);
        return {letter, static_cast<uint16_t>(pick(d, 2) == 0 ? letter : letter - 32)};
    }
    case any_digit: {
        const uint32_t digit = '0' + pick(d, 10);
        return {digit, static_cast<uint16_t>(digit)};
    }
    case any_unicode: {
        // Cyrillic letters, the font's symbols, Latin-1, and anything at all.
        static constexpr uint16_t bases[] = {0x0410, 0x0400, 0x00A0, 0x2100};
        const uint16_t unicode = pick(d, 3) == 0 ? static_cast<uint16_t>(pick(d, 65536))
                                                 : static_cast<uint16_t>(bases[pick(d, 4)] + pick(d, 96));
        return {'a' + pick(d, 26), unicode};
    }
    case any_arrow: return {key_up + pick(d, 4), 0};
    default: return {sym, static_cast<uint16_t>(sym < 128 ? sym : 0)};
    }
}

JoystickReading random_stick(Driver& d, bool give_up_allowed)
{
    static constexpr int16_t axis_values[] = {0, 0, 0, 29999, -29999, 30000, -30000, 30001, -30001, 32767, -32768};
    JoystickReading stick;
    stick.buttons[0] = pick(d, 4) == 0 ? 1 : 0;
    stick.buttons[1] = give_up_allowed && pick(d, 8) == 0 ? 1 : 0;
    stick.hat = static_cast<uint8_t>(pick(d, 3) == 0 ? pick(d, 16) : 1u << pick(d, 4));
    for (int16_t& axis : stick.axes)
        axis = pick(d, 4) == 0 ? static_cast<int16_t>(pick(d, 65536) - 32768) : axis_values[pick(d, 11)];
    return stick;
}

// --- Where the game is ---

uint64_t last_title_tick = 0;  // virtual time of the title loop's last story push
bool title_seen = false;

Screen current_screen()
{
    if (test_seam.unicode_translation) return Screen::name_entry;
    if (game.lives == 0) return game.loaded_game != 0 ? Screen::loaded_wait : Screen::summary;
    if (game.world_number == 35) return Screen::ending;
    if (title_seen && now_ms() - last_title_tick <= 36) return Screen::title;
    return Screen::play;
}

// --- The invariants ---

constexpr const char* legal_cells = "@ .BFIYHX";

bool is_box_cell(char c)
{
    return c == 'B' || c == 'F' || c == 'I' || c == 'Y';
}

struct Watch {
    bool in_world = false;  // the grid belongs to a world started since the last ending
    std::array<char, grid_cells> grid{};
    uint16_t width = 0, height = 0;
    uint16_t last_lives = 0, last_world = 0;
    uint64_t retries = 0, exits = 0, endings = 0;
    std::array<uint32_t, 3> entry_0{};  // entry 0's world, pushes and moves at the run's start
    std::string fault;
};

// Whether the grid is world `n` just as it starts, with the player drawn on
// its start cell (which a grid left behind by the ending never has).
bool grid_is_fresh_world(uint16_t n)
{
    if (n < 1 || n > 34 || game.world_table[n] == nullptr) return false;
    const char* world = game.world_table[n];
    const int width = world[0] - 32, height = world[1] - 32;
    if (game.grid_width != width || game.grid_height != height) return false;
    for (int i = 0; i < width * height; ++i) {
        const bool start = world[2 + i] == 'P';
        if (game.grid[i] != (start ? '.' : world[2 + i])) return false;
        if (start && (game.player_row != i / width || game.player_col != i % width ||
                      game.player_x != 160 - 8 * width + 16 * (i % width) ||
                      game.player_y != 128 - 8 * height + 16 * (i / width)))
            return false;
    }
    return true;
}

// Appends the words of a failed check; nothing is built while all is well,
// which at every wait of hours of play matters.
template <typename... Parts>
void note(std::string& out, const Parts&... parts)
{
    std::ostringstream text;
    (text << ... << parts);
    out += text.str() + "; ";
}

// How the grid changed since the last wait, if not by one move: a box moving
// in a straight line over floor onto floor (a push, with the run of a sliding
// box), or a box and the hole it fills at the end of such a line both
// becoming floor.
std::string grid_change_fault(const Watch& w)
{
    const int cells = w.width * w.height;
    std::array<int, 3> changed{};
    int count = 0;
    for (int i = 0; i < cells && count < 3; ++i)
        if (w.grid[i] != game.grid[i]) changed[count++] = i;
    if (count == 0) return "";
    if (count == 2) {
        const int a = changed[0], b = changed[1];
        // One row or one column, every cell between floor before and after.
        const int step = a / w.width == b / w.width ? 1 : (b - a) % w.width == 0 ? w.width : 0;
        bool floor_between = step != 0;
        for (int i = a + step; floor_between && i < b; i += step)
            floor_between = w.grid[i] == '.' && game.grid[i] == '.';
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            if (!floor_between || !is_box_cell(w.grid[from]) || game.grid[from] != '.') continue;
            if (w.grid[to] == '.' && game.grid[to] == w.grid[from]) return "";  // pushed, and slid on
            if (w.grid[to] == 'H' && game.grid[to] == '.') return "";           // dropped into a hole
        }
    }
    std::string out;
    note(out, count == 3 ? "3 or more" : std::to_string(count), " cells changed in one wait, neither a box",
         " moving in a line over floor onto floor nor a box and a hole becoming floor; the first: ", changed[0], " '",
         w.grid[changed[0]], "' became '", game.grid[changed[0]], "'");
    return out;
}

bool ranks_above(const HallOfFameEntry& a, const HallOfFameEntry& b)
{
    if (a.world != b.world) return a.world > b.world;
    return 3 * a.pushes + a.moves < 3 * b.pushes + b.moves;
}

std::string state_fault(Watch& w)
{
    std::string out;
    if (game.world_number < 1 || game.world_number > 35) note(out, "world_number ", game.world_number);
    if (game.lives > 37) note(out, "lives ", game.lives);
    if (game.world_moves > 9999) note(out, "world_moves ", game.world_moves);
    if (game.world_pushes > game.world_moves) note(out, "world_pushes above world_moves");
    if (game.total_pushes > game.total_moves) note(out, "total_pushes above total_moves");
    if (test_seam.locks != test_seam.unlocks) note(out, "a screen lock held across a wait");
    if (game.save_under_valid != 0 &&
        (game.save_under_x < 0 || game.save_under_x > 304 || game.save_under_y < 0 || game.save_under_y > 240))
        note(out, "sprite at ", game.save_under_x, ",", game.save_under_y);
    for (int i = 1; i < 9; ++i)
        if (ranks_above(game.hall_of_fame[i + 1], game.hall_of_fame[i]))
            note(out, "Hall of Fame entry ", i + 1, " ranks above ", i);
    const HallOfFameEntry& zero = game.hall_of_fame[0];
    if (zero.world != w.entry_0[0] || zero.pushes != w.entry_0[1] || zero.moves != w.entry_0[2])
        note(out, "Hall of Fame entry 0 changed its counts");

    if (game.world_number == 35) w.in_world = false;
    if (grid_is_fresh_world(game.world_number)) {
        w.in_world = true;
    } else if (w.in_world) {
        if (game.grid_width != w.width || game.grid_height != w.height) note(out, "the grid changed its size");
        else out += grid_change_fault(w);
    }
    if (!w.in_world) return out;
    const int width = game.grid_width, height = game.grid_height;
    if (width < 3 || width > 20 || height < 3 || height > 15) note(out, "grid of ", width, " x ", height);
    for (int i = 0; i < width * height; ++i)
        if (game.grid[i] == '\0' || std::strchr(legal_cells, game.grid[i]) == nullptr)
            note(out, "cell ", i, " holds ", int(game.grid[i]));
    if (game.player_row >= height || game.player_col >= width) {
        note(out, "player at row ", game.player_row, " column ", game.player_col);
    } else {
        const char cell = game.grid[game.player_row * width + game.player_col];
        if (cell != '.' && cell != 'X') note(out, "player stands on '", cell, "'");
        const int cell_x = game.grid_left + 16 * game.player_col;
        const int cell_y = 128 - 8 * height + 16 * game.player_row;
        if (std::abs(game.player_x - cell_x) > 16 || std::abs(game.player_y - cell_y) > 16)
            note(out, "player drawn at ", game.player_x, ",", game.player_y, " for its cell at ", cell_x, ",", cell_y);
    }
    w.width = game.grid_width;
    w.height = game.grid_height;
    w.grid = game.grid;
    return out;
}

std::string update_fault(const UpdateRect& r)
{
    // Labels over a player at the screen's edge reach past it; the display
    // push is clipped there. Anything further out is a wrong position.
    constexpr int margin = 32;
    const bool sane = r.w > 0 && r.h > 0 && r.w <= 320 + 2 * margin && r.h <= 256 + 2 * margin && r.x < 320 &&
                      r.y < 256 && r.x + r.w > 0 && r.y + r.h > 0 && r.x >= -margin && r.y >= -margin &&
                      r.x + r.w <= 320 + margin && r.y + r.h <= 256 + margin;
    if (sane) return "";
    std::string out;
    note(out, "rectangle ", r.x, ",", r.y, " ", r.w, " x ", r.h, " pushed");
    return out;
}

std::string describe_state()
{
    std::ostringstream out;
    out << "world " << game.world_number << ", lives " << game.lives << ", moves " << game.world_moves << ", pushes "
        << game.world_pushes << ", player row " << game.player_row << " column " << game.player_col << ", grid:\n";
    for (const std::string& row : grid_rows()) out << "  |" << row << "|\n";
    return out.str();
}

// --- The watchdog: virtual time must keep moving ---

std::atomic<uint64_t> heartbeat{0};

// Ends the process if no wait comes for a minute of real time; stops with
// the scope that started it, however the test leaves it.
struct Watchdog {
    std::mutex mutex;
    std::condition_variable stop_signal;
    bool stop = false;
    std::thread thread;

    explicit Watchdog(const char* name)
    {
        thread = std::thread([this, name] {
            std::unique_lock<std::mutex> lock(mutex);
            uint64_t last = heartbeat.load();
            int still_seconds = 0;
            while (!stop_signal.wait_for(lock, std::chrono::seconds(1), [this] { return stop; })) {
                const uint64_t now = heartbeat.load();
                still_seconds = now == last ? still_seconds + 1 : 0;
                last = now;
                if (still_seconds == 60) {
                    std::fprintf(stderr, "soak %s: no wait for 60 seconds: the game loops without waiting\n", name);
                    std::abort();
                }
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        stop_signal.notify_one();
        thread.join();
    }
};

// --- One wait of the soak ---

void drive(Driver& d, const SoakCase& soak)
{
    const Screen screen = current_screen();
    ++d.ticks[static_cast<int>(screen)];

    // The joystick and a held key go back to rest when their time is up.
    if (d.stick_until != 0 && now_ms() >= d.stick_until) {
        test_seam.joystick = JoystickReading{};
        d.stick_until = 0;
    }
    if (d.quit_sent_at != 0 || events_pending()) return;
    if (d.held_sym != 0) {
        if (now_ms() >= d.release_at) {
            push_key_up(d.held_sym);
            d.held_sym = 0;
        }
        return;
    }
    // The pace of input changes now and then: busy, ordinary, or so calm
    // that the story runs on and the screens time out.
    if (now_ms() >= d.calm_until) {
        static constexpr uint32_t paces[] = {3, 10, 30, 30, 100, 3000, 20000};
        d.one_in = std::min(paces[pick(d, 7)], soak.slowest_pace);
        d.calm_until = now_ms() + 1000 * (5 + pick(d, 120));
    }
    // Play stays busy: a long idle there shows nothing new.
    const uint32_t one_in = screen == Screen::play ? std::min<uint32_t>(d.one_in, 10) : d.one_in;
    // A few window closes an hour.
    if (pick(d, 50000) == 0) {
        push_quit();
        d.quit_sent_at = now_ms();
        ++d.closes;
        return;
    }
    if (pick(d, one_in) != 0) return;

    ++d.events;
    const Choice choice = choose(d, choices_for(screen, soak.give_up_weight));
    switch (choice.action) {
    case Action::press:
    case Action::hold: {
        const auto [sym, unicode] = key_of(d, choice.sym);
        push_key_down(sym, unicode);
        d.held_sym = sym;
        d.release_at = now_ms() + (choice.action == Action::press ? 18 * (1 + pick(d, 3)) : 18 * (5 + pick(d, 25)));
        break;
    }
    case Action::release: push_key_up(key_of(d, choice.sym).first); break;
    case Action::mouse: push_mouse_motion(); break;
    case Action::stick:
        test_seam.joystick = random_stick(d, screen != Screen::play || soak.give_up_weight >= 10);
        d.stick_until = now_ms() + 18 * (1 + pick(d, 30));
        break;
    }
}

void check(Driver& d, Watch& w)
{
    if (!w.fault.empty()) return;
    // Games, retries and exits, counted from lives and world numbers.
    if (game.lives + 1 == w.last_lives && game.lives > 0 && game.world_number == w.last_world) ++w.retries;
    if (game.world_number == w.last_world + 1 && game.lives == w.last_lives + 1) ++w.exits;
    if (game.world_number == 35 && w.last_world == 34) ++w.endings;
    w.last_lives = game.lives;
    w.last_world = game.world_number;

    std::string fault = state_fault(w);
    if (fault.empty() && d.quit_sent_at != 0 && now_ms() > d.quit_sent_at + 15000)
        fault = "still running 15 s after the window was closed";
    if (fault.empty()) return;
    w.fault = fault + "\non the " + screen_names[static_cast<int>(current_screen())] + " at virtual time " +
              std::to_string(now_ms()) + " ms, " + describe_state();
    // Ends the run at once; the test reports the first fault with the state.
    push_quit();
    d.quit_sent_at = now_ms();
}

// The save file of the first run: a saved world, and a Hall of Fame that
// either is the built-in one or lets any finished game in.
std::vector<uint8_t> first_save_file(const SoakCase& soak)
{
    std::vector<uint8_t> file(246, 0);
    file[4] = static_cast<uint8_t>(soak.saved_world);
    for (int i = 0; i < 10; ++i) {
        HallOfFameEntry entry = game.hall_of_fame[i];
        if (soak.weak_hall_of_fame && i > 0) entry = hall_of_fame_entry(1, 4000 + 100 * i, 9000, "Slowcoach");
        std::memcpy(file.data() + 6 + 24 * i, &entry, sizeof entry);
    }
    return file;
}

uint16_t saved_world_in_file()
{
    const std::vector<uint8_t> file = read_file("Pellmora2.sav");
    return file.size() >= 6 ? static_cast<uint16_t>(file[4] | file[5] << 8) : 1;
}

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, RandomInputOnEveryScreenKeepsTheGameWhole)
{
    const SoakCase& soak = GetParam();
    harness_start();
    harness_reset(soak.seed);
    // Every run of this case finds the save file the last one left.
    const std::filesystem::path folder = std::filesystem::current_path();
    write_file("Pellmora2.sav", first_save_file(soak));

    Driver d;
    d.random.seed(soak.seed);
    Watch w;
    uint64_t played_ms = 0, runs = 0;
    const uint64_t budget_ms = soak.virtual_minutes * 60 * 1000;
    const Watchdog dog(soak.name);

    while (played_ms < budget_ms && w.fault.empty()) {
        // A fresh program start in the same folder, as start_up leaves it.
        harness_reset(soak.seed * 1000 + static_cast<unsigned>(runs));
        std::error_code error;
        std::filesystem::remove(std::filesystem::current_path(), error);  // the reset's empty folder
        std::filesystem::current_path(folder, error);
        ASSERT_FALSE(error) << folder;
        if (soak.short_worlds)
            for (int n = 1; n <= 34; ++n) game.world_table[n] = short_world(n);
        // Only the first run starts with music; the music key turns it on in others.
        game.music_on = runs == 0 ? 1 : 0;
        // Now and then the file holds the case's saved world again, as if
        // saved there by another session, so that loaded games keep coming.
        if (runs % 3 == 2) {
            std::vector<uint8_t> file = read_file("Pellmora2.sav");
            if (file.size() == 246) {
                file[4] = static_cast<uint8_t>(soak.saved_world);
                file[5] = 0;
                write_file("Pellmora2.sav", file);
            }
        }
        read_start_up_fields();
        w.entry_0 = {game.hall_of_fame[0].world, game.hall_of_fame[0].pushes, game.hall_of_fame[0].moves};
        w.in_world = false;
        w.last_lives = 0;
        w.last_world = 0;
        d.held_sym = 0;
        d.stick_until = 0;
        d.calm_until = 0;
        d.quit_sent_at = 0;
        title_seen = false;

        const uint64_t limit = budget_ms - played_ms;
        set_time_limit(limit);
        at_each_update([&] {
            const UpdateRect r = update_log().back();
            if (r.w == 205 && r.h == 40 && r.x == 66) {  // the title loop's story strip
                last_title_tick = now_ms();
                title_seen = true;
            }
            if (w.fault.empty()) {
                const std::string fault = update_fault(r);
                if (!fault.empty())
                    w.fault = fault + "\nat virtual time " + std::to_string(now_ms()) + " ms, " + describe_state();
            }
        });
        at_each_wait([&] {
            ++heartbeat;
            if (time_limit_hit() && d.quit_sent_at == 0) d.quit_sent_at = limit;
            check(d, w);
            drive(d, soak);
            clear_logs();  // hours of logs would only fill memory
        });

        run_game();
        const uint16_t saved_world = saved_world_in_file();
        shut_down();
        at_each_wait(nullptr);
        at_each_update(nullptr);
        played_ms += now_ms();
        ++runs;
        if (!w.fault.empty()) break;

        const std::vector<uint8_t> file = read_file("Pellmora2.sav");
        ASSERT_EQ(file.size(), 246u) << "after run " << runs;
        EXPECT_EQ(file[4] | file[5] << 8, saved_world) << "shutdown must keep the saved world, run " << runs;
        int32_t fullscreen = 0;
        std::memcpy(&fullscreen, file.data(), 4);
        EXPECT_EQ(fullscreen, game.fullscreen) << "run " << runs;
        EXPECT_EQ(std::memcmp(file.data() + 6, game.hall_of_fame.data(), 240), 0) << "run " << runs;
    }
    ASSERT_EQ(w.fault, "") << soak.name << ", run " << runs;

    std::ostringstream summary;
    summary << soak.name << ": " << played_ms / 60000 << " virtual minutes in " << runs << " runs, " << d.events
            << " inputs, " << d.closes << " window closes, " << w.retries << " retries, " << w.exits << " exits, "
            << w.endings << " endings; waits per screen:";
    for (int s = 0; s < screen_count; ++s) summary << " " << screen_names[s] << " " << d.ticks[s] << ",";
    std::printf("%s\n", summary.str().c_str());
    for (const Screen s : soak.must_reach)
        EXPECT_GT(d.ticks[static_cast<int>(s)], 0u)
            << soak.name << " never reached the " << screen_names[static_cast<int>(s)];
    EXPECT_GT(w.retries, 0u) << soak.name;
}

const std::vector<Screen> all_but_ending = {Screen::title, Screen::play, Screen::summary, Screen::loaded_wait,
                                            Screen::name_entry};
const std::vector<Screen> every_screen = {Screen::title,   Screen::play,        Screen::ending,
                                          Screen::summary, Screen::loaded_wait, Screen::name_entry};

INSTANTIATE_TEST_SUITE_P(
    Seeds, SoakTest,
    ::testing::Values(SoakCase{"real_worlds_a", 11, 60, false, 34, true, 20000, 20, all_but_ending},
                      SoakCase{"real_worlds_b", 23, 60, false, 30, true, 20000, 20, all_but_ending},
                      SoakCase{"short_worlds_a", 37, 60, true, 33, false, 30, 2, every_screen},
                      SoakCase{"short_worlds_b", 41, 60, true, 12, false, 30, 2, every_screen}),
    [](const ::testing::TestParamInfo<SoakCase>& param) { return std::string(param.param.name); });

}  // namespace
