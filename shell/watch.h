// Watching a recorded game: a source of input that the flow reads in place
// of the player's. It stands in front of the table's wait, poll and joystick
// entries, starts a game from the title and feeds the record's events as the
// keys and joystick readings that make them; the flow, its animations, waits,
// exclamations and tunes are those of any game. The viewer's own keys pause,
// speed up and stop it; nothing of the player's (save file, Hall of Fame) is
// touched while it runs (game.watching).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/base/game_record.h"

// The viewer's keys while watching: Escape stops (a quit), space pauses and
// resumes, `f` switches normal, double and fourfold speed; `m` and keypad
// Enter act as in play. Every other key of the viewer is ignored.
constexpr uint32_t watch_speed_key = 102;  // f

// Why a text is not a game to watch.
struct WatchableRecord {
    bool ok = false;
    std::string_view reason;  // a short English text, when not ok
    std::size_t where = 0;    // the byte of the text (unreadable) or the event (not a game) at fault
    bool unreadable = false;  // the text is not a record at all, rather than a record of no game
    // The game's result by the rules, when ok: the world reached and the totals.
    int world = 0;
    uint32_t pushes = 0;
    uint32_t moves = 0;
};

// Reads `text` into `record` and plays it by the game's rules
// (world/record_replay.h) on this game's worlds: ok only when it is a whole
// game. Fills in the world table. Never allocates.
WatchableRecord read_watchable_record(std::string_view text, GameRecord& record);

// Installs the watch source in front of `platform` as it stands, for the
// whole run, and sets game.watching. `record` must outlive the run; `who`
// names whose game it is in the window's caption. `now_us` is a steady clock
// in microseconds, by which double and fourfold speed count their waits.
void start_watching(const GameRecord& record, std::string_view who, uint64_t (*now_us)());

// The caption the window gets while watching (after start_watching).
const char* watch_caption();
// The speed now: 1, 2 or 4.
int watch_speed();
// Whether the viewer has paused the game.
bool watch_paused();
// Sets the speed (1, 2 or 4) as the viewer's key does, its deadline from now.
void set_watch_speed(int speed);
