// Playing a game again from its record, by the game's own rules, to learn
// what its summary showed: the one truth about a game's outcome, shared by
// the world tool, the tests and the server.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/base/game_record.h"

// Why a record is not a game.
enum class ReplayError : uint8_t {
    none,
    not_eligible,        // the record was outgrown, spoiled by a load, or never read whole
    other_worlds,        // played on worlds other than these
    unknown_letter,      // an event that is no event letter
    move_moves_nothing,  // a move into a wall, a blocked box, ...
    event_after_end,     // the game was over, yet the record goes on
    ends_before_end,     // the record stops while the game goes on
};

// What the summary after game over shows, as the local Hall of Fame records it.
struct ReplaySummary {
    ReplayError error = ReplayError::none;
    uint32_t event = 0;   // the index of the event at fault (or the event count)
    uint16_t world = 0;   // world reached; 35 after the ending
    uint32_t pushes = 0;  // total pushes of the game
    uint32_t moves = 0;   // total moves of the game
    uint16_t lives = 0;   // lives when the last world was left (for the tools)
};

// Plays `record` from world 1 with three lives on `worlds` (`worlds[0]` is
// world 1's string). The totals are what the game books: a world's counters
// (each stopping at 9999) enter them when the world is left by its exit or by
// a retry with a life to spare, never at giving up or at a retry with no life
// left. Never allocates.
ReplaySummary replay_record(const GameRecord& record, std::span<const char* const> worlds);

// A short English text for each error.
std::string_view replay_error_text(ReplayError error);
