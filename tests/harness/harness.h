// The test harness: the game's real code on the test program's devices, with a
// virtual clock, scripted input and the screen's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct UpdateRect {
    int x, y, w, h;
    bool operator==(const UpdateRect&) const = default;
};

// Opens the media library, audio and the 320 x 256 screen once per process.
void harness_start();

// Makes a fresh start for one scenario: the game state as at program start
// (screen and world table filled in), virtual time 0, no scheduled input, an
// empty event queue, a cleared screen, the random generator seeded with
// `seed`, and a new empty working directory for the save file.
void harness_reset(unsigned seed = 1);

// Virtual milliseconds waited since the reset.
uint64_t now_ms();

// Runs `action` in the first wait that reaches virtual time `when`.
void at_ms(uint64_t when, std::function<void()> action);

// Puts events into the library's real event queue, now or at a virtual time.
void push_key_down(uint32_t sym, uint16_t unicode = 0);
void push_key_up(uint32_t sym);
void push_quit();
void push_mouse_motion();
void key_down_at(uint64_t when, uint32_t sym, uint16_t unicode = 0);
void key_up_at(uint64_t when, uint32_t sym);
void quit_at(uint64_t when);
bool events_pending();

// Feeds keys one at a time: whenever the event queue has run empty at a wait,
// the next key is pushed as a key-down followed by its key-up.
void feed_keys(const std::vector<uint32_t>& syms);
// The same for a move string of R, L, U and D (other characters are skipped).
void feed_moves(const std::string& moves);
// Keys of the feed not yet pushed.
std::size_t keys_left_to_feed();

// Once virtual time passes `limit`, a quit event is pushed (again at every
// wait) so that no scenario can run forever; time_limit_hit() tells.
void set_time_limit(uint64_t limit);
bool time_limit_hit();

// Runs `action` at the end of every wait (after scheduled input); an empty
// action stops it.
void at_each_wait(std::function<void()> action);

// Runs `action` at every rectangle pushed to the display, after the
// rectangle is logged; an empty action stops it.
void at_each_update(std::function<void()> action);

// Every wait and every pushed display rectangle since the reset or the last clear.
const std::vector<uint32_t>& wait_log();
const std::vector<UpdateRect>& update_log();
void clear_logs();
uint64_t sum_of_waits();

// The 32-bit value of a screen pixel, and the whole screen row by row.
uint32_t screen_pixel(int x, int y);
std::vector<uint32_t> screen_pixels();
// Reads a file of the working directory whole; empty when it is missing.
std::vector<uint8_t> read_file(const std::string& name);
void write_file(const std::string& name, const std::vector<uint8_t>& bytes);

// A fixture that resets the harness before each test.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness_start();
        harness_reset();
    }
};
